/*
 * Drives the output side of the sound server: who is playing, how loud the default sink is, and
 * how it is silenced and given back. The tests act as the user through pactl and as another
 * application through a feed, then compare what PulseAudioOutput reports with the server's own
 * state. They share one "speaker" sink, so each must leave it unmuted and at full volume for the
 * next.
 */
#include "Audio/MediaKeyRules.h"
#include "Audio/MuteController.h"
#include "Audio/SoundSettings.h"
#include "Platform/Audio/PulseAudioOutput.h"
#include "Platform/Audio/PulseConnection.h"
#include "SoundServer.h"
#include "AppTestSupport/EventLoop.h"
#include "Twins/InMemoryMuteMarker.h"

#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::SoundServer;

bool speakerMuted()
{
    // pactl() trims its answer, so the line ends with the word itself. A failed call answers an
    // empty string and reads as not muted.
    return SoundServer::pactl({"get-sink-mute", "speaker"}).endsWith("yes");
}

class PulseAudioOutputTest : public ::testing::Test {
protected:
    // Runs after a failed assertion too, so a test that stops halfway does not pass a muted or
    // quiet speaker on to the next one.
    void TearDown() override
    {
        SoundServer::pactl({"set-sink-mute", "speaker", "0"});
        SoundServer::pactl({"set-sink-volume", "speaker", "100%"});
    }

    std::shared_ptr<PulseConnection> connection {std::make_shared<PulseConnection>()};
    std::shared_ptr<PulseAudioOutput> output {std::make_shared<PulseAudioOutput>(connection)};
};

TEST_F(PulseAudioOutputTest, SeesOtherApplicationsPlayAndNamesThemForTheMediaKey)
{
    // Players of earlier tests may take a moment to leave the server.
    ASSERT_TRUE(test::waitUntil([&] { return !output->isPlaybackActive(); }));
    EXPECT_EQ(output->otherOutputAppIds(), std::vector<std::string> {});
    // A player that sets no application id is named by its package's desktop-file id,
    // which the media-key rules know as a player.
    SoundServer::Feed feed("speaker", {"--property=application.process.binary=rhythmbox"});
    ASSERT_TRUE(test::waitUntil([&] { return output->isPlaybackActive(); }));
    EXPECT_EQ(output->otherOutputAppIds(), std::vector<std::string> {"org.gnome.Rhythmbox3"});
    EXPECT_EQ(MediaKeyRules::playerToPause(output->otherOutputAppIds()), "org.gnome.Rhythmbox3");
}

TEST_F(PulseAudioOutputTest, OffersTheDefaultSinkWithItsLinearVolume)
{
    SoundServer::pactl({"set-sink-volume", "speaker", "50%"});
    const std::vector<CurrentOutput> outputs = output->currentOutputs();
    ASSERT_EQ(outputs.size(), 1U);
    EXPECT_EQ(outputs[0].id, "speaker");
    // get_if gives null when the level holds another alternative, such as muted, hence the
    // assertion before it is read.
    const auto* audible = std::get_if<OutputLevel::Audible>(&outputs[0].level.value);
    ASSERT_NE(audible, nullptr);
    EXPECT_EQ(audible->muteSwitch, MuteSwitch::settable);
    // 50 % on the server's cubic scale is 0.125 linear.
    EXPECT_NEAR(audible->volume, 0.125, 0.01);

    SoundServer::pactl({"set-sink-mute", "speaker", "1"});
    // A muted sink is still offered, but its level is the muted one rather than an audible one
    // with a volume.
    EXPECT_EQ(output->currentOutputs(), (std::vector<CurrentOutput> {{"speaker", OutputLevel::muted()}}));
}

TEST_F(PulseAudioOutputTest, MutesWhileDictatingAndGivesTheSinkBack)
{
    auto marker = std::make_shared<InMemoryMuteMarker>();
    MuteController muting(output, nullptr, marker, Seconds(0), systemNow());
    SoundServer::Feed feed("speaker");
    // The feed starts in its own process, so the dictation begins only once the server reports it
    // playing.
    ASSERT_TRUE(test::waitUntil([&] { return output->isPlaybackActive(); }));

    muting.dictationStarted(SoundSettings(true, true, false));
    muting.recordingStarted();
    EXPECT_TRUE(speakerMuted());
    // While the sink is muted the marker names it; after the dictation ends the marker must be
    // empty again.
    EXPECT_EQ(marker->load(), (std::vector<SilencedOutput> {{"speaker"}}));

    muting.dictationEnded();
    EXPECT_FALSE(speakerMuted());
    EXPECT_TRUE(marker->load().empty());
}

TEST_F(PulseAudioOutputTest, LeavesASinkTheUserChangedMeanwhileAlone)
{
    // Muted by us, unmuted by the user: restoring must not touch it again.
    ASSERT_EQ(output->silence({{"speaker"}}).size(), 1U);
    EXPECT_TRUE(speakerMuted());
    SoundServer::pactl({"set-sink-mute", "speaker", "0"});
    // restore() answers the outputs still waiting to be restored. Empty here means the matter is
    // settled, not that the sink was changed, which is why the mute state is read separately.
    EXPECT_TRUE(output->restore({{"speaker"}}).empty());
    EXPECT_FALSE(speakerMuted());

    // Turned down by us, turned up by the user: the user's volume stays.
    const SilencedOutput byVolume {"speaker", 0.5};
    ASSERT_EQ(output->silence({byVolume}).size(), 1U);
    EXPECT_EQ(SoundServer::pactl({"get-sink-volume", "speaker"}).contains("0%"), true);
    SoundServer::pactl({"set-sink-volume", "speaker", "30%"});
    EXPECT_TRUE(output->restore({byVolume}).empty());
    EXPECT_TRUE(SoundServer::pactl({"get-sink-volume", "speaker"}).contains("30%"));

    // Still at zero: the volume is given back.
    ASSERT_EQ(output->silence({byVolume}).size(), 1U);
    EXPECT_TRUE(output->restore({byVolume}).empty());
    const std::vector<CurrentOutput> outputs = output->currentOutputs();
    ASSERT_EQ(outputs.size(), 1U);
    const auto* audible = std::get_if<OutputLevel::Audible>(&outputs[0].level.value);
    ASSERT_NE(audible, nullptr);
    // The sink stood at 30 %, about 0.027 linear, before this last silencing, so 0.5 can only come
    // from the entry. On the server's cubic scale that is about 79 %, since 0.79 cubed is roughly
    // 0.5.
    EXPECT_NEAR(audible->volume, 0.5, 0.01);
}

TEST_F(PulseAudioOutputTest, ASinkThatIsGoneIsNeitherSilencedNorForgotten)
{
    const SilencedOutput headphones {"headphones"};
    // No sink has this name. silence() leaves it out of its answer, as nothing was silenced, while
    // restore() hands the entry back so that the caller can keep it for a later try.
    EXPECT_TRUE(output->silence({headphones}).empty());
    EXPECT_EQ(output->restore({headphones}), std::vector<SilencedOutput> {headphones});
}

} // namespace
} // namespace zorvi::app
