#pragma once

#include "Support/Bytes.h"

#include <string_view>

namespace zorvi {

// Ed25519 (OpenSSL): whether `signature` is the key's signature of `message`.
// A key that is not 32 bytes or a signature that is not 64 never verifies.
namespace UpdateSignature {

bool verify(const Bytes& publicKey, std::string_view message, const Bytes& signature);

} // namespace UpdateSignature

} // namespace zorvi
