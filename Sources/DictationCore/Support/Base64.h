#pragma once

#include "Support/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Standard Base64 (RFC 4648 §4, "+/" with "=" padding) and the URL-safe
// alphabet (§5, "-_", written without padding).
enum class Base64Alphabet { standard, url };

namespace Base64 {

std::string encode(const Bytes& bytes, Base64Alphabet alphabet = Base64Alphabet::standard);

// Strict: characters outside the alphabet, whitespace, a wrong length or
// padding, and non-zero bits after the last full byte all give nothing. The
// URL-safe form accepts its input with or without padding.
std::optional<Bytes> decode(std::string_view text, Base64Alphabet alphabet = Base64Alphabet::standard);

} // namespace Base64

} // namespace zorvi
