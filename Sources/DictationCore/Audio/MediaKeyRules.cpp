/*
 * Decides from the ids of the applications playing audio whether the play/pause key may be
 * pressed. A running call application vetoes both directions, and so does an unknown output.
 * playerToPause picks a list entry, and shouldResume later looks for that same entry in a new
 * reading.
 */
#include "Audio/MediaKeyRules.h"

#include <algorithm>
#include <array>

namespace zorvi::MediaKeyRules {

namespace {

// Desktop-file ids (without ".desktop") as the frontmost-application reader
// and the sound server name these programs: Debian's packages, then Flatpak's
// reverse-DNS ids.
constexpr std::array<std::string_view, 16> playerList {"spotify", "com.spotify.Client", "org.gnome.Rhythmbox3",
    "org.gnome.Music", "org.kde.elisa", "vlc", "org.videolan.VLC", "audacious", "org.gnome.Lollypop",
    "org.strawberrymusicplayer.strawberry", "clementine", "io.bassi.Amberol", "org.gnome.Totem", "mpv",
    "io.mpv.Mpv", "org.gnome.Podcasts"};
constexpr std::array<std::string_view, 15> browserList {"firefox", "firefox-esr", "org.mozilla.firefox",
    "google-chrome", "com.google.Chrome", "chromium", "org.chromium.Chromium", "brave-browser", "com.brave.Browser",
    "microsoft-edge", "com.microsoft.Edge", "vivaldi-stable", "com.vivaldi.Vivaldi", "org.gnome.Epiphany",
    "opera"};
// One match here blocks the key even while a known player is running too.
constexpr std::array<std::string_view, 16> callList {"zoom", "Zoom", "us.zoom.Zoom", "teams-for-linux",
    "com.github.IsmaelMartinez.teams_for_linux", "slack", "com.slack.Slack", "discord", "com.discordapp.Discord",
    "skypeforlinux", "com.skype.Client", "signal-desktop", "org.signal.Signal", "webex", "org.gnome.Calls",
    "org.telegram.desktop"};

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
    // Accepts a suffix only after a dot: "firefox.instance7" matches "firefox", but "firefox-esr"
    // does not and needs its own entry. Case counts as well, hence both "zoom" and "Zoom".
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
    // List order decides, not the order of the running ids: {"firefox", "vlc"} gives "vlc", since
    // players come before browsers. The answer is the entry and not the running id, so
    // "firefox.instance7" gives "firefox", which still matches if the suffix differs at resume.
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
    // A paused player that shows up again is already playing, and the toggle would stop it. An
    // empty list therefore allows the press, while an unknown output was refused above.
    return !anyMatches(*runningOutput, paused);
}

} // namespace zorvi::MediaKeyRules
