/*
 * Turns command-line arguments into debug switches, but looks at them only after the feed address
 * has proved local.
 */
#include "Updates/UpdateDebug.h"

#include "Updates/FeedAddress.h"

#include <algorithm>

namespace zorvi {

bool UpdateDebug::isLocalFeed(const std::optional<std::string>& feedURL)
{
    if (!feedURL)
        return false;
    const auto address = FeedAddress::parse(*feedURL);
    return address && address->isLocal();
}

UpdateDebug UpdateDebug::from(const std::optional<std::string>& feedURL, const std::vector<std::string>& arguments)
{
    if (!isLocalFeed(feedURL))
        return {};
    const auto has = [&arguments](const char* flag) {
        // The whole argument must equal the flag; "--debug-skip-welcome=1" does not count.
        return std::find(arguments.begin(), arguments.end(), flag) != arguments.end();
    };
    // The order must follow the field declarations.
    return {has("--debug-check-in-background"), has("--debug-restart-when-ready"), has("--debug-skip-welcome")};
}

} // namespace zorvi
