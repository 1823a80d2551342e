#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The check of a website the user types.
namespace WebsiteInput {

// The lower-case host of a typed address: trimmed, without an http or https
// scheme, one leading "www." and any path. Nothing when the rest is not a
// plain ASCII host name of at least two labels ending in a letters-only
// top-level domain.
std::optional<std::string> normalize(std::string_view typed);

} // namespace WebsiteInput

} // namespace zorvi
