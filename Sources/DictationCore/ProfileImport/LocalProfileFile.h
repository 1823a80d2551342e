#pragma once

#include "Support/Json.h"

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorvi {

// The profile this machine keeps as "profiles/local.json" in the application's
// data folder (the built-in server's profiles folder). Any program of the user
// may have written it, so it is bounded before it is read or parsed.
namespace LocalProfileFile {

inline constexpr std::string_view folderName = "profiles";
inline constexpr std::string_view fileName = "local.json";
// Far above any real profile; a larger file is never read whole.
inline constexpr std::size_t maxBytes = 8 * 1024 * 1024;
inline constexpr std::size_t maxDepth = 64;

// The profile object; nothing when the bytes are over `maxBytes`, not JSON,
// not an object, or nested deeper than `maxDepth`.
std::optional<Json> decode(std::string_view bytes);

} // namespace LocalProfileFile

} // namespace zorvi
