#include "Audio/MediaKeyRules.h"

#include <algorithm>
#include <array>

namespace zorvi::MediaKeyRules {

namespace {

constexpr std::array<std::string_view, 4> playerList {
    "com.apple.Music", "com.spotify.client", "com.apple.podcasts", "com.apple.TV"};
constexpr std::array<std::string_view, 6> browserList {"com.apple.Safari", "com.google.Chrome",
    "company.thebrowser.Browser", "org.mozilla.firefox", "com.microsoft.edgemac", "com.brave.Browser"};
constexpr std::array<std::string_view, 10> callList {"com.apple.FaceTime", "us.zoom.xos", "com.microsoft.teams",
    "com.microsoft.teams2", "com.tinyspeck.slackmacgap", "com.hnc.Discord", "net.whatsapp.WhatsApp", "desktop.WhatsApp",
    "Cisco-Systems.Spark", "com.webex.meetingmanager"};

bool anyMatches(const std::vector<std::string>& running, std::string_view entry)
{
    return std::any_of(running.begin(), running.end(), [&](const std::string& id) { return matches(id, entry); });
}

} // namespace

std::span<const std::string_view> players()
{
    return playerList;
}
std::span<const std::string_view> browsers()
{
    return browserList;
}
std::span<const std::string_view> callApps()
{
    return callList;
}

bool matches(std::string_view running, std::string_view entry)
{
    if (running == entry)
        return true;
    return running.size() > entry.size() && running.starts_with(entry) && running[entry.size()] == '.';
}

bool callRunning(const std::vector<std::string>& running)
{
    return std::any_of(
        callList.begin(), callList.end(), [&](std::string_view app) { return anyMatches(running, app); });
}

std::optional<std::string> playerToPause(const std::optional<std::vector<std::string>>& runningOutput)
{
    if (!runningOutput || callRunning(*runningOutput))
        return std::nullopt;
    for (const auto list : {players(), browsers()}) {
        for (const std::string_view entry : list) {
            if (anyMatches(*runningOutput, entry))
                return std::string(entry);
        }
    }
    return std::nullopt;
}

bool shouldResume(std::string_view paused, const std::optional<std::vector<std::string>>& runningOutput)
{
    if (!runningOutput || callRunning(*runningOutput))
        return false;
    return !anyMatches(*runningOutput, paused);
}

} // namespace zorvi::MediaKeyRules
