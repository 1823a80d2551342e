#pragma once

#include "Platform/Accessibility/AccessibleElement.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The website shown around the focused element in the browsers whose pages
// tell their address on the accessibility bus.
namespace BrowserSite {

// Desktop-file ids, compared exactly.
inline constexpr auto appIds = std::to_array<std::string_view>({
    "google-chrome",
    "chromium",
    "microsoft-edge",
    "brave-browser",
    "firefox",
    "firefox-esr",
});

bool isKnown(std::string_view appId);

// The normalised host of the web document that holds `focused`, looked for in
// the element and at most 39 of its ancestors.
std::optional<std::string> host(std::string_view appId, const std::optional<AccessibleElement>& focused);

} // namespace BrowserSite

} // namespace zorvi
