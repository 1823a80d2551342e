#include "Launch/CommandLine.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <span>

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
    return std::equal(urlScheme.begin(), urlScheme.end(), argument.begin(),
        [](char ours, char theirs) { return ours == std::tolower(static_cast<unsigned char>(theirs)); });
}

// The flags of the widget toolkit that every application built on it takes
// (with one dash or two), those that take the next argument as their value
// first; "-name=value" spellings carry their value within.
constexpr std::array toolkitFlagsWithValue {"platform", "platformpluginpath", "platformtheme", "plugin",
    "qwindowgeometry", "qwindowicon", "qwindowtitle", "session", "style", "stylesheet", "display", "geometry", "name",
    "title", "qmljsdebugger"};
constexpr std::array toolkitFlags {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// The updater's development switches, which act only with a local update feed.
constexpr std::array debugFlags {"--debug-check-in-background", "--debug-restart-when-ready", "--debug-skip-welcome"};

template <std::size_t size> bool listed(std::string_view name, const std::array<const char*, size>& names)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// How many arguments the flag at the front of `rest` takes up with its value
// when it is ours or the toolkit's; none when nobody takes it.
std::size_t knownFlagLength(std::span<const std::string> rest)
{
    const std::string& flag = rest.front();
    if (flag == snapshotFlag || flag == makeIconFlag)
        return std::min<std::size_t>(2, rest.size());
    if (listed(flag, debugFlags) || (flag.starts_with(actionPrefix) && flag.size() > actionPrefix.size()))
        return 1;
    std::string_view name(flag);
    name.remove_prefix(name.starts_with("--") ? 2 : 1);
    const std::size_t equals = name.find('=');
    if (equals != std::string_view::npos)
        return listed(name.substr(0, equals), toolkitFlagsWithValue) ? 1 : 0;
    if (listed(name, toolkitFlagsWithValue))
        return std::min<std::size_t>(2, rest.size());
    return listed(name, toolkitFlags) ? 1 : 0;
}

} // namespace

std::string usage()
{
    return "Usage: zorvi [zorvi:ADDRESS | --action=open-zorvi | --action=settings]\n"
           "       zorvi --action=talk-down | --action=talk-up | --action=hands-free\n"
           "       zorvi --snapshot FOLDER | --make-icon PATH | --help | --version\n"
           "\n"
           "Starts Zorvi, or hands the address or action to the Zorvi already running.\n"
           "  --action=talk-down  start talking, as holding the dictation shortcut does\n"
           "  --action=talk-up    stop talking, as letting the shortcut go does\n"
           "  --action=hands-free start or end hands-free dictation\n"
           "  --snapshot FOLDER  write every screen state as PNG images into FOLDER\n"
           "  --make-icon PATH   write the application's icon set to PATH\n"
           "  --help             print this help\n"
           "  --version          print the version\n";
}

Mode mode(const std::vector<std::string>& arguments)
{
    // The executable's own path is never a flag.
    const std::vector<std::string> rest(
        arguments.empty() ? arguments.end() : std::next(arguments.begin()), arguments.end());
    std::optional<UnknownFlag> unknown;
    bool version = false;
    for (std::size_t at = 0; at < rest.size();) {
        const std::string& argument = rest[at];
        if (argument == helpFlag || argument == "-h")
            return Help {};
        version = version || argument == versionFlag;
        // A lone "-" or anything not starting with one (an address) is no flag.
        if (argument.size() < 2 || argument.front() != '-' || argument == versionFlag) {
            ++at;
            continue;
        }
        const std::size_t length = knownFlagLength(std::span(rest).subspan(at));
        if (length == 0 && !unknown)
            unknown = UnknownFlag {argument};
        at += std::max<std::size_t>(length, 1);
    }
    if (version)
        return Version {};
    if (unknown)
        return *unknown;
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

std::vector<ShortcutHit> talkHits(std::string_view action)
{
    if (action == talkDownAction)
        return {ShortcutHit {.action = ShortcutAction::pushToTalk, .phase = ShortcutPhase::down}};
    if (action == talkUpAction)
        return {ShortcutHit {.action = ShortcutAction::pushToTalk, .phase = ShortcutPhase::up}};
    if (action == handsFreeAction)
        return {ShortcutHit {.action = ShortcutAction::handsFree, .phase = ShortcutPhase::down},
            ShortcutHit {.action = ShortcutAction::handsFree, .phase = ShortcutPhase::up}};
    return {};
}

} // namespace zorvi::CommandLine
