/*
 * Checks both ways of pausing media against fake player processes: calling Pause and Play on a
 * player by name, and pressing the media key, which arrives as PlayPause. What pause() returns
 * names the players it stopped, and resume() takes such a list back. The players' call logs are
 * the main evidence, since they also show when a player was left alone.
 */
#include "FakePlayer.h"
#include "Platform/Audio/DesktopMediaControl.h"
#include "Platform/Audio/MprisMediaControl.h"
#include "Platform/Audio/MprisPlayers.h"
#include "Platform/Audio/PulseAudioOutput.h"
#include "Platform/Audio/PulseConnection.h"
#include "SoundServer.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::FakePlayer;

const std::string spotify = "org.mpris.MediaPlayer2.spotify";

TEST(MprisMediaControl, PausesAPlayingPlayerAndResumesItOnlyIfStillPaused)
{
    FakePlayer player("spotify", "Playing");
    ASSERT_TRUE(player.ready());
    MprisMediaControl media;
    EXPECT_TRUE(media.isPlaying());
    const std::vector<std::string> paused = media.pause();
    EXPECT_EQ(paused, std::vector<std::string> {spotify});
    EXPECT_EQ(MprisPlayers::playbackStatus(player.busName()), QString("Paused"));

    media.resume(paused);
    EXPECT_EQ(player.calls(), (QStringList {"Pause", "Play"}));
    EXPECT_EQ(MprisPlayers::playbackStatus(player.busName()), QString("Playing"));

    // Paused for a dictation, then stopped by the user: it stays stopped.
    ASSERT_EQ(media.pause(), std::vector<std::string> {spotify});
    // This goes through the test interface and is not logged, so the last entry below is the
    // Pause, with no Play after it.
    player.setStatus("Stopped");
    media.resume({spotify});
    EXPECT_EQ(player.calls(), (QStringList {"Pause", "Play", "Pause"}));
}

TEST(MprisMediaControl, LeavesAPlayerThatDoesNotPlayAlone)
{
    FakePlayer player("spotify", "Paused");
    ASSERT_TRUE(player.ready());
    MprisMediaControl media;
    EXPECT_FALSE(media.isPlaying());
    EXPECT_TRUE(media.pause().empty());
    // What another dictation paused is resumed only when it is paused now; an absent player is not started.
    media.resume({"org.mpris.MediaPlayer2.rhythmbox"});
    EXPECT_TRUE(player.calls().isEmpty());
    // Calling an absent name can make the bus launch its service, hence the check that none is
    // running.
    EXPECT_FALSE(MprisPlayers::isRunning("org.mpris.MediaPlayer2.rhythmbox"));
}

TEST(DesktopMediaControl, TheMediaKeyPausesThePlayingPlayerAndResumesIt)
{
    FakePlayer quiet("rhythmbox", "Paused");
    FakePlayer playing("spotify", "Playing");
    ASSERT_TRUE(quiet.ready() && playing.ready());
    // The fake players make no sound themselves, so this stream gives the output something active
    // to find, labelled with spotify as its binary.
    test::SoundServer::Feed feed("speaker", {"--property=application.process.binary=spotify"});
    auto output = std::make_shared<PulseAudioOutput>(std::make_shared<PulseConnection>());
    ASSERT_TRUE(test::waitUntil([&] { return output->isPlaybackActive(); }));

    InMemoryDefaults defaults;
    const std::shared_ptr<MediaControlPort> media = DesktopMediaControl::make(output, defaults);
    EXPECT_TRUE(media->isPlaying());
    EXPECT_EQ(media->pause(), std::vector<std::string> {"spotify"});
    EXPECT_EQ(playing.calls(), QStringList {"PlayPause"});
    EXPECT_TRUE(quiet.calls().isEmpty());

    // The key resumes the player it paused, not the one that was already paused.
    DesktopMediaControl::postPlayPause();
    // Both players are Paused when the key is pressed again, so their status alone could not tell
    // which one to resume.
    EXPECT_EQ(playing.calls(), (QStringList {"PlayPause", "PlayPause"}));
    EXPECT_TRUE(quiet.calls().isEmpty());
}

TEST(DesktopMediaControl, ThePauseMethodPreferenceAsksThePlayersByName)
{
    FakePlayer player("spotify", "Playing");
    ASSERT_TRUE(player.ready());
    auto output = std::make_shared<PulseAudioOutput>(std::make_shared<PulseConnection>());
    // The value earlier versions stored is read as the same choice, and rewritten once.
    for (const char* stored : {"mpris", "applescript"}) {
        SCOPED_TRACE(stored);
        // Fresh defaults each round, so that each stored value is converted by its own call to
        // make().
        InMemoryDefaults defaults;
        defaults.set("sound.pauseMethod", std::string(stored));
        const std::shared_ptr<MediaControlPort> media = DesktopMediaControl::make(output, defaults);
        EXPECT_EQ(defaults.string("sound.pauseMethod"), "mpris");
        EXPECT_EQ(media->pause(), std::vector<std::string> {spotify});
        // Sets the player going again for the next round, where pause() would otherwise find
        // nothing playing and return an empty list.
        media->resume({spotify});
    }
    // One player serves both rounds, so its log holds a Pause and a Play from each.
    EXPECT_EQ(player.calls(), (QStringList {"Pause", "Play", "Pause", "Play"}));
}

} // namespace
} // namespace zorvi::app
