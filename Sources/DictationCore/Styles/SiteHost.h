#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The key under which a website's styles are kept: one spelling per site,
// whatever the browser reports.
namespace SiteHost {

// Trimmed, lower-cased, without port, one leading "www." or trailing dots;
// nothing when no host is left.
std::optional<std::string> normalize(std::optional<std::string_view> host);

} // namespace SiteHost

} // namespace zorvi
