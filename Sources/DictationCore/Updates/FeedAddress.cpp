/*
 * Splits an address into the parts the updater judges it by, then answers two questions: may it be
 * fetched, and is it the local feed. The second is narrower, as "localhost" passes only the first.
 */
#include "Updates/FeedAddress.h"

#include "Support/Url.h"

namespace zorvi {

std::optional<FeedAddress> FeedAddress::parse(std::string_view text)
{
    const auto parts = Url::split(text);
    if (!parts || parts->scheme.empty() || parts->host.empty())
        return std::nullopt;
    // The authority runs from after "//" to the first "/", "?" or "#".
    bool userInfo = false;
    const std::size_t slashes = text.find("//");
    if (slashes != std::string_view::npos) {
        const std::string_view authority = text.substr(slashes + 2);
        userInfo = authority.substr(0, authority.find_first_of("/?#")).find('@') != std::string_view::npos;
    }
    return FeedAddress {parts->scheme, parts->host, userInfo};
}

bool FeedAddress::isAllowed() const
{
    if (hasUserInfo)
        return false;
    if (scheme == "https")
        return true;
    return scheme == "http" && (host == "127.0.0.1" || host == "localhost");
}

bool FeedAddress::isLocal() const
{
    return scheme == "http" && host == "127.0.0.1" && !hasUserInfo;
}

} // namespace zorvi
