/*
 * Checks which application the media key pauses, when it may be resumed, and how often the key is
 * pressed. The rules are plain functions over a list of ids. The control gets three lambdas over
 * local variables, so its test changes the surroundings between calls and counts presses.
 */
#include "Audio/MediaKeyControl.h"
#include "Audio/MediaKeyRules.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Running = std::optional<std::vector<std::string>>;

TEST(MediaKeyRules, PicksPlayersBeforeBrowsersAndNothingDuringACall)
{
    struct Case {
        // nullopt means there is no list at all, as opposed to an empty one; neither gives a
        // player to pause.
        Running running;
        std::optional<std::string> paused;
    };
    // An id matches whole or up to a dot: org.chromium.Chromium.renderer gives
    // org.chromium.Chromium, while vlcx gives nothing. A call application in the list, even as a
    // helper, outweighs the player.
    const std::vector<Case> cases {
        // Desktop-file ids as Debian's packages install them and the frontmost-application
        // reader reports them, and Flatpak's reverse-DNS ids.
        {std::vector<std::string> {"spotify"}, "spotify"},
        {std::vector<std::string> {"com.spotify.Client"}, "com.spotify.Client"},
        {std::vector<std::string> {"org.chromium.Chromium.renderer"}, "org.chromium.Chromium"},
        {std::vector<std::string> {"firefox-esr", "org.gnome.Rhythmbox3"}, "org.gnome.Rhythmbox3"},
        {std::vector<std::string> {"chromium", "vlc"}, "vlc"},
        {std::vector<std::string> {"firefox-esr"}, "firefox-esr"},
        {std::vector<std::string> {"vlcx"}, std::nullopt},
        {std::vector<std::string> {"org.gnome.Rhythmbox"}, std::nullopt},
        {std::vector<std::string> {"vlc", "zoom"}, std::nullopt},
        {std::vector<std::string> {"vlc", "com.slack.Slack.helper"}, std::nullopt},
        {std::vector<std::string> {}, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.running));
        EXPECT_EQ(MediaKeyRules::playerToPause(c.running), c.paused);
    }
}

TEST(MediaKeyRules, ResumesOnlyWhatIsStillSilentAndNotDuringACall)
{
    const std::string music = "org.gnome.Rhythmbox3";
    EXPECT_TRUE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"chromium"}));
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"org.gnome.Rhythmbox3"}));
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"org.gnome.Calls"}));
    // Without a list, nobody can tell whether the player is silent.
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::nullopt));
}

TEST(MediaKeyControl, PressesTheKeyOnceToPauseAndOnceToResume)
{
    Running running = std::vector<std::string> {"spotify"};
    bool trusted = true;
    int presses = 0;
    // The same press serves pausing and resuming, so one press too many would undo the last.
    MediaKeyControl control([&] { return running; }, [&] { return trusted; }, [&] { ++presses; });

    EXPECT_TRUE(control.isPlaying());
    const auto paused = control.pause();
    EXPECT_EQ(paused, std::vector<std::string> {"spotify"});
    EXPECT_EQ(presses, 1);

    // The paused player has to leave the list before resume may press.
    running = std::vector<std::string> {};
    control.resume(paused);
    EXPECT_EQ(presses, 2);

    // The user restarted the player, or a call began: no press.
    for (const char* now : {"spotify", "zoom"}) {
        running = std::vector<std::string> {now};
        control.resume(paused);
    }
    control.resume({});
    EXPECT_EQ(presses, 2);

    // Without the right to post keys nothing is paused, so nothing is resumed.
    trusted = false;
    running = std::vector<std::string> {"spotify"};
    EXPECT_TRUE(control.pause().empty());
    running = std::vector<std::string> {};
    // Ids and list are as in the resume that pressed above; only the missing right differs.
    control.resume(paused);
    EXPECT_EQ(presses, 2);
}

} // namespace
} // namespace zorvi
