#include "Launch/CommandLine.h"

#include <algorithm>
#include <cctype>

namespace zorvi::CommandLine {

namespace {

// The argument after the first occurrence of `flag`, when there is one.
const std::string* valueAfterFlag(const std::vector<std::string>& arguments, std::string_view flag)
{
    const auto found = std::find(arguments.begin(), arguments.end(), flag);
    if (found == arguments.end() || std::next(found) == arguments.end())
        return nullptr;
    return &*std::next(found);
}

// Schemes compare without case (RFC 3986); a bare "zorvi:" names nothing.
bool hasOurScheme(std::string_view argument)
{
    if (argument.size() <= urlScheme.size() + 1 || argument[urlScheme.size()] != ':')
        return false;
    return std::equal(urlScheme.begin(), urlScheme.end(), argument.begin(), [](char ours, char theirs) {
        return ours == std::tolower(static_cast<unsigned char>(theirs));
    });
}

} // namespace

Mode mode(const std::vector<std::string>& arguments)
{
    // The executable's own path is never a flag.
    const std::vector<std::string> rest(arguments.empty() ? arguments.end() : std::next(arguments.begin()),
        arguments.end());
    if (const std::string* folder = valueAfterFlag(rest, snapshotFlag))
        return Snapshot {*folder};
    if (const std::string* path = valueAfterFlag(rest, makeIconFlag))
        return MakeIcon {*path};
    return Run {};
}

Request request(const std::vector<std::string>& arguments)
{
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        if (hasOurScheme(argument))
            return OpenUrl {argument};
        if (argument.starts_with(actionPrefix) && argument.size() > actionPrefix.size())
            return DesktopAction {argument.substr(actionPrefix.size())};
    }
    return Reopen {};
}

} // namespace zorvi::CommandLine
