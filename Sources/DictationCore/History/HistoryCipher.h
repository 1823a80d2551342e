#pragma once

#include "Support/Bytes.h"

#include <cstddef>

namespace zorvi {

// The one sealing primitive of the local history (and the insights cache):
// AES-256-GCM without associated data. A sealed form is a fresh 12-byte
// nonce, the ciphertext and the 16-byte tag, so it is exactly 28 bytes longer
// than its content. Stateless; any thread.
namespace HistoryCipher {

inline constexpr std::size_t keyBytes = 32;
inline constexpr std::size_t nonceBytes = 12;
inline constexpr std::size_t tagBytes = 16;

// 32 random bytes. Throws CipherError when the random source fails.
Bytes newKey();

// Throws HistoryCipherError::badKey for a key that is not 32 bytes.
Bytes seal(const Bytes& data, const Bytes& key);

// Throws HistoryCipherError::badKey for a key that is not 32 bytes, and
// CipherError for bytes shorter than 28 or whose tag does not verify.
Bytes open(const Bytes& sealed, const Bytes& key);

} // namespace HistoryCipher

} // namespace zorvi
