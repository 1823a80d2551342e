#include "Styles/SiteHost.h"

#include "Text/Unicode.h"

namespace zorvi::SiteHost {

std::optional<std::string> normalize(std::optional<std::string_view> host)
{
    if (!host)
        return std::nullopt;
    std::string result = Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(*host));
    if (result.empty())
        return std::nullopt;
    if (const auto colon = result.find(':'); colon != std::string::npos)
        result.erase(colon);
    if (result.starts_with("www."))
        result.erase(0, 4);
    while (!result.empty() && result.back() == '.')
        result.pop_back();
    // Input such as ":80" or "..." passes the first test but is emptied by the cuts.
    if (result.empty())
        return std::nullopt;
    return result;
}

} // namespace zorvi::SiteHost
