#pragma once

#include "Support/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// URL-safe Base64 as OAuth and JWTs write it: "-" and "_" in place of "+" and
// "/", and no "=" padding.
namespace Base64URL {

std::string encode(const Bytes& bytes);
// Accepts text with or without padding; nothing when it is not Base64.
std::optional<Bytes> decode(std::string_view text);

} // namespace Base64URL

} // namespace zorvi
