#include "Audio/MediaKeyControl.h"
#include "Audio/MediaKeyRules.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Running = std::optional<std::vector<std::string>>;

TEST(MediaKeyRules, PicksPlayersBeforeBrowsersAndNothingDuringACall)
{
    struct Case {
        Running running;
        std::optional<std::string> paused;
    };
    const std::vector<Case> cases {
        {std::vector<std::string> {"com.spotify.client"}, "com.spotify.client"},
        {std::vector<std::string> {"com.google.Chrome.renderer"}, "com.google.Chrome"},
        {std::vector<std::string> {"com.google.Chrome", "com.apple.Music"}, "com.apple.Music"},
        {std::vector<std::string> {"com.apple.Musical"}, std::nullopt},
        {std::vector<std::string> {"com.apple.Music2"}, std::nullopt},
        {std::vector<std::string> {"com.apple.Music", "us.zoom.xos"}, std::nullopt},
        {std::vector<std::string> {"com.apple.Music", "com.microsoft.teams2.helper"}, std::nullopt},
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
    const std::string music = "com.apple.Music";
    EXPECT_TRUE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"com.google.Chrome"}));
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"com.apple.Music"}));
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::vector<std::string> {"com.apple.FaceTime"}));
    EXPECT_FALSE(MediaKeyRules::shouldResume(music, std::nullopt));
}

TEST(MediaKeyControl, PressesTheKeyOnceToPauseAndOnceToResume)
{
    Running running = std::vector<std::string> {"com.spotify.client"};
    bool trusted = true;
    int presses = 0;
    MediaKeyControl control([&] { return running; }, [&] { return trusted; }, [&] { ++presses; });

    EXPECT_TRUE(control.isPlaying());
    const auto paused = control.pause();
    EXPECT_EQ(paused, std::vector<std::string> {"com.spotify.client"});
    EXPECT_EQ(presses, 1);

    running = std::vector<std::string> {};
    control.resume(paused);
    EXPECT_EQ(presses, 2);

    // The user restarted the player, or a call began: no press.
    for (const char* now : {"com.spotify.client", "us.zoom.xos"}) {
        running = std::vector<std::string> {now};
        control.resume(paused);
    }
    control.resume({});
    EXPECT_EQ(presses, 2);

    // Without the right to post keys nothing is paused, so nothing is resumed.
    trusted = false;
    running = std::vector<std::string> {"com.spotify.client"};
    EXPECT_TRUE(control.pause().empty());
    running = std::vector<std::string> {};
    control.resume(paused);
    EXPECT_EQ(presses, 2);
}

} // namespace
} // namespace zorvi
