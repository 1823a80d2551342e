#pragma once

#include <cstddef>

namespace zorvi {

// What an import file and the account's lists may hold. Lengths are UTF-16 units.
namespace ImportLimits {

// Bytes of the file as read, byte-order mark included.
inline constexpr std::size_t maxBytes = 3 * 1024 * 1024;
// Rows read, invalid ones included.
inline constexpr std::size_t maxRows = 1000;
// Room in each of the account's lists.
inline constexpr std::size_t dictionary = 500;
inline constexpr std::size_t replacements = 500;
inline constexpr std::size_t snippets = 200;
// A trimmed dictionary word, each trimmed side of a correction, a trimmed cue.
inline constexpr std::size_t termLength = 50;
inline constexpr std::size_t replacementLength = 50;
inline constexpr std::size_t cueLength = 60;
// A snippet's text as it stands, untrimmed.
inline constexpr std::size_t snippetLength = 4000;

} // namespace ImportLimits

} // namespace zorvi
