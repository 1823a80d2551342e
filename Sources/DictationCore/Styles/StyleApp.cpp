/*
 * Reads the website out of a user's own row: "site:example.com" gives "example.com".
 */
#include "Styles/StyleApp.h"

namespace zorvi {

std::optional<std::string> StyleApp::host() const
{
    constexpr std::string_view sitePrefix = "site:";
    if (!isUserOwn() || !id.starts_with(sitePrefix))
        return std::nullopt;
    return id.substr(sitePrefix.size());
}

} // namespace zorvi
