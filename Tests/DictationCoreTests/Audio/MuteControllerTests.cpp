/*
 * Runs the mute controller over in-memory outputs, media control and saved record. A dictation
 * goes through dictationStarted, recordingStarted, a tick once the delay is over, and
 * dictationEnded, which gives the sound back. What cannot be given back stays owed, in the
 * controller and in the record, until a later dictation, a retry or the repair after a relaunch
 * succeeds or the record expires. Time is the fixture's `now`, moved by hand, so the tests never
 * sleep.
 */
#include "Audio/MuteController.h"
#include "Audio/OwnSoundsWhileMuted.h"
#include "Twins/InMemoryAudioOutput.h"
#include "Twins/InMemoryMediaControl.h"
#include "Twins/InMemoryMuteMarker.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

// The second flag asks for muting and the third for pausing players.
const SoundSettings muting {true, true, false};
const SoundSettings pausing {true, false, true};
const SoundSettings neither {true, false, false};

// Remembers, at every save, whether the speaker was already muted.
class WatchingMarker final : public MuteMarkerPort {
public:
    // Shares the output with the controller, so that a save can see the state of the speaker at
    // that very moment.
    explicit WatchingMarker(std::shared_ptr<InMemoryAudioOutput> output)
        : m_output(std::move(output))
    { }
    std::vector<SilencedOutput> load() override { return {}; }
    void save(const std::vector<SilencedOutput>& outputs) override
    {
        // Has to be read here: after the call, only the final, muted state could be seen.
        savedWhileMuted.push_back(m_output->device("speaker").muted);
        saved.push_back(outputs);
    }

    std::vector<bool> savedWhileMuted;
    std::vector<std::vector<SilencedOutput>> saved;

private:
    std::shared_ptr<InMemoryAudioOutput> m_output;
};

class Muting : public testing::Test {
protected:
    Muting()
    {
        output->add({.id = "speaker"});
        // Without a mute switch it can be silenced only by setting its volume to 0, and 0.6 is
        // what must come back.
        output->add({.id = "usb", .muteSwitch = MuteSwitch::absent, .volume = 0.6});
        output->setPlaying(true);
    }

    // Calling it again with the same record stands for a relaunch: a new controller over the old
    // outputs. The clock reads `now` through `this`, so moving it moves time for every controller
    // built here. Without media, the controller gets a null pointer.
    std::unique_ptr<MuteController> make(std::shared_ptr<MuteMarkerPort> record, bool withMedia = true)
    {
        return std::make_unique<MuteController>(output, withMedia ? media : nullptr, std::move(record),
            MuteController::defaultSilenceDelay, [this] { return now; });
    }

    // Starts a dictation and lets the silencing delay pass.
    void dictateUntilSilenced(MuteController& controller)
    {
        controller.dictationStarted(muting);
        controller.recordingStarted();
        // Exactly the silencing delay, which is enough for the next tick to act.
        now += 300ms;
        controller.tick();
    }

    TimePoint now {fromUnixSeconds(1'800'000'000)};
    std::shared_ptr<InMemoryAudioOutput> output = std::make_shared<InMemoryAudioOutput>();
    std::shared_ptr<InMemoryMediaControl> media = std::make_shared<InMemoryMediaControl>();
    std::shared_ptr<InMemoryMuteMarker> marker = std::make_shared<InMemoryMuteMarker>();
    // Must stay the last member: members are initialised in order, and make() uses the output and
    // the media control declared above. The devices are added later still, in the constructor's
    // body.
    std::unique_ptr<MuteController> controller = make(marker);
};

TEST_F(Muting, SilencesThreeTenthsAfterRecordingStartsAndGivesEverythingBack)
{
    controller->dictationStarted(muting);
    controller->recordingStarted();
    // One millisecond short of the delay, so the tick must do nothing; at 300 ms exactly the next
    // one acts.
    now += 299ms;
    controller->tick();
    EXPECT_FALSE(output->device("speaker").muted);

    now += 1ms;
    controller->tick();
    EXPECT_TRUE(output->device("speaker").muted);
    EXPECT_EQ(output->device("usb").volume, 0);
    // An output muted by its switch is recorded without a volume, while the one turned down keeps
    // its old 0.6.
    const std::vector<SilencedOutput> expected {{"speaker", std::nullopt, now}, {"usb", 0.6, now}};
    EXPECT_EQ(controller->silenced(), expected);
    EXPECT_EQ(marker->stored(), expected);

    controller->dictationEnded();
    EXPECT_FALSE(output->device("speaker").muted);
    EXPECT_EQ(output->device("usb").volume, 0.6);
    EXPECT_TRUE(controller->silenced().empty());
    EXPECT_TRUE(marker->stored().empty());
}

TEST_F(Muting, TheRecordIsSavedBeforeTheSpeakerIsSilenced)
{
    auto watching = std::make_shared<WatchingMarker>(output);
    auto controller = make(watching);
    dictateUntilSilenced(*controller);
    ASSERT_FALSE(watching->saved.empty());
    // If the application died between silencing and saving, the speaker would stay muted with no
    // record of it. The first save must therefore come first, and already name both outputs.
    EXPECT_FALSE(watching->savedWhileMuted.front());
    EXPECT_EQ(watching->saved.front().size(), 2u);
}

TEST_F(Muting, NothingIsSilencedOrWrittenWhenNothingPlaysOrDictationEndsFirst)
{
    output->setPlaying(false);
    dictateUntilSilenced(*controller);
    controller->dictationEnded();
    EXPECT_FALSE(output->device("speaker").muted);
    // No save at all: the record is written only when there is something to silence.
    EXPECT_EQ(marker->saves(), 0);

    // Ends within the delay; a new dictation that starts before the old due time
    // must not inherit the old silencing either.
    output->setPlaying(true);
    controller->dictationStarted(muting);
    controller->recordingStarted();
    now += 100ms;
    controller->dictationEnded();
    controller->dictationStarted(neither);
    // 600 ms after the first recording started, well past its due time of 300 ms, so a leftover
    // silencing would show now.
    now += 500ms;
    controller->tick();
    EXPECT_FALSE(output->device("speaker").muted);
    EXPECT_EQ(output->device("usb").volume, 0.6);
    EXPECT_EQ(marker->saves(), 0);
}

TEST_F(Muting, OutputsAlreadySilentAreNeitherSilencedNorRestored)
{
    output->device("speaker").muted = true;
    // Not quite 0 but counted as silent, so it is neither turned down nor recorded.
    output->device("usb").volume = 0.001;
    dictateUntilSilenced(*controller);
    EXPECT_TRUE(controller->silenced().empty());
    EXPECT_EQ(marker->saves(), 0);
    controller->dictationEnded();
    EXPECT_TRUE(output->device("speaker").muted);
    EXPECT_EQ(output->device("usb").volume, 0.001);
}

TEST_F(Muting, AVolumeTheUserRaisedMeanwhileIsLeftAsSet)
{
    dictateUntilSilenced(*controller);
    // The volume is no longer the 0 the controller set, so the old 0.6 is not written over it and
    // nothing stays owed.
    output->device("usb").volume = 0.4;
    controller->dictationEnded();
    EXPECT_EQ(output->device("usb").volume, 0.4);
    EXPECT_TRUE(controller->unrestored().empty());
}

TEST_F(Muting, AnOutputThatCannotBeSilencedIsNotRecorded)
{
    output->device("usb").writesFail = true;
    dictateUntilSilenced(*controller);
    // The stored record must lose "usb" again, because it is saved before the writes are tried.
    // This row has no time, whereas the same steps are compared with a dated row above, so
    // equality does not look at the time.
    const std::vector<SilencedOutput> speakerOnly {{"speaker"}};
    EXPECT_EQ(controller->silenced(), speakerOnly);
    EXPECT_EQ(marker->stored(), speakerOnly);
}

TEST_F(Muting, UnpluggedHeadphonesStayOwedUntilTheyComeBack)
{
    dictateUntilSilenced(*controller);
    output->device("speaker").present = false;
    // The speaker is absent and cannot be unmuted, so its entry moves to the owed ones and stays
    // in the record.
    controller->dictationEnded();
    const std::vector<SilencedOutput> owed {{"speaker"}};
    EXPECT_EQ(controller->unrestored(), owed);
    EXPECT_EQ(marker->stored(), owed);

    // A retry while the device is still away must not drop the entry.
    controller->retryPendingRestores();
    EXPECT_EQ(controller->unrestored(), owed);

    output->device("speaker").present = true;
    controller->retryPendingRestores();
    EXPECT_FALSE(output->device("speaker").muted);
    EXPECT_TRUE(controller->unrestored().empty());
    EXPECT_TRUE(marker->stored().empty());
}

// A failed unmute or volume write must not drop the record: the outputs would
// stay silent with nothing left to give them back.
TEST_F(Muting, AFailedRestoreWriteStaysOwedAndIsRetried)
{
    dictateUntilSilenced(*controller);
    output->device("speaker").writesFail = true;
    output->device("usb").writesFail = true;
    controller->dictationEnded();
    EXPECT_EQ(controller->unrestored(), (std::vector<SilencedOutput> {{"speaker"}, {"usb", 0.6}}));
    EXPECT_EQ(marker->stored(), controller->unrestored());

    output->device("speaker").writesFail = false;
    // Starting a dictation retries what is owed, even with settings that silence nothing. The
    // speaker accepts writes again and is given back; usb still fails and stays owed.
    controller->dictationStarted(neither);
    EXPECT_FALSE(output->device("speaker").muted);
    EXPECT_EQ(controller->unrestored(), (std::vector<SilencedOutput> {{"usb", 0.6}}));

    // The next launch still owes the volume.
    output->device("usb").writesFail = false;
    auto relaunched = make(marker);
    // The new controller knows of the debt only through the record it shares with the old one.
    relaunched->restoreAfterCrash();
    EXPECT_EQ(output->device("usb").volume, 0.6);
    EXPECT_TRUE(marker->stored().empty());
}

TEST_F(Muting, CrashRepairExpiresStampsAndClearsRecords)
{
    struct Case {
        const char* name;
        std::optional<Seconds> age;
        bool speakerMuted;
        bool speakerMutedAfter;
        std::vector<SilencedOutput> storedAfter;
        std::vector<SilencedOutput> owedAfter;
        int saves;
    };
    // The limit is seven days, 7 * 86400 = 604800 seconds, and that age itself still counts as
    // valid. Eight days is 691200, so the record is dropped and the speaker stays muted.
    const std::vector<Case> cases {
        {"eight days old: dropped, untouched", Seconds {8 * 86400}, true, true, {}, {}, 1},
        {"exactly seven days: restored", Seconds {604800}, true, false, {}, {}, 1},
        {"left silenced yesterday: restored", Seconds {86400}, true, false, {}, {}, 1},
        {"user unmuted it since: cleared", Seconds {86400}, false, false, {}, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        output->device("speaker").muted = c.speakerMuted;
        auto record = std::make_shared<InMemoryMuteMarker>();
        // The age is dereferenced, so a case has to give one. This save is the test's own, which
        // is why one is taken off the count below.
        record->save({{"speaker", std::nullopt, now - std::chrono::duration_cast<TimePoint::duration>(*c.age)}});
        auto relaunched = make(record);
        relaunched->restoreAfterCrash();
        EXPECT_EQ(output->device("speaker").muted, c.speakerMutedAfter);
        EXPECT_EQ(record->stored(), c.storedAfter);
        EXPECT_EQ(relaunched->unrestored(), c.owedAfter);
        EXPECT_EQ(record->saves() - 1, c.saves);
    }
}

TEST_F(Muting, AnUndatedRecordOfAnAbsentDeviceIsStampedWithTheLaunchTime)
{
    output->device("speaker").present = false;
    // Without a time the record has no age and could never expire, so the launch time is put in as
    // its start.
    marker->save({{"speaker"}});
    auto relaunched = make(marker);
    relaunched->restoreAfterCrash();
    ASSERT_EQ(marker->stored().size(), 1u);
    EXPECT_EQ(marker->stored().front().silencedAt, now);

    // Seven days and a second later it is forgotten without touching the device.
    now += 604801s;
    output->device("speaker").present = true;
    output->device("speaker").muted = true;
    relaunched->retryPendingRestores();
    EXPECT_TRUE(output->device("speaker").muted);
    EXPECT_TRUE(marker->stored().empty());
}

TEST_F(Muting, PausingMusicExcludesMuting)
{
    media->setPlaying({"com.spotify.client"});
    controller->dictationStarted(pausing);
    controller->recordingStarted();
    // Far beyond the delay and with the output playing, so muting would have shown by now.
    now += 1s;
    controller->tick();
    EXPECT_EQ(controller->pausedPlayers(), std::vector<std::string> {"com.spotify.client"});
    EXPECT_FALSE(output->device("speaker").muted);
    controller->dictationEnded();
    // Resuming is asked for with the very list that pausing gave.
    EXPECT_EQ(media->resumed(), (std::vector<std::vector<std::string>> {{"com.spotify.client"}}));
    EXPECT_TRUE(controller->pausedPlayers().empty());
}

TEST_F(Muting, PausingWithNothingPausableSilencesNothingEither)
{
    // Once with a media control that has nothing playing and once with none. In neither case does
    // the controller fall back to muting.
    for (bool withMedia : {true, false}) {
        SCOPED_TRACE(withMedia);
        auto controller = make(marker, withMedia);
        controller->dictationStarted(pausing);
        controller->recordingStarted();
        now += 1s;
        controller->tick();
        controller->dictationEnded();
        EXPECT_FALSE(output->device("speaker").muted);
        EXPECT_EQ(media->pauses(), 0);
        EXPECT_TRUE(media->resumed().empty());
    }
}

TEST_F(Muting, ASecondStartWithoutAnEndChangesNothing)
{
    controller->dictationStarted(neither);
    // Ignored while the first dictation is open, so its settings, which silence nothing, still
    // hold after the delay.
    controller->dictationStarted(muting);
    controller->recordingStarted();
    now += 1s;
    controller->tick();
    EXPECT_FALSE(output->device("speaker").muted);
}

TEST_F(Muting, LockAndWarningSoundsAreDroppedOnlyWhileSilenced)
{
    class Heard final : public SoundPlayerPort {
    public:
        void play(UISound sound) override { sounds.push_back(sound); }
        std::vector<UISound> sounds;
    };
    auto heard = std::make_shared<Heard>();
    std::shared_ptr<MuteController> shared = make(marker);
    OwnSoundsWhileMuted player(heard, shared);

    // Played before silencing, so it gets through; it is the one lock sound in the expected list.
    // The lock and warning sounds from the loop below are missing there.
    player.play(UISound::lock);
    dictateUntilSilenced(*shared);
    for (UISound sound : allUISounds)
        player.play(sound);
    EXPECT_EQ(heard->sounds,
        (std::vector<UISound> {UISound::lock, UISound::start, UISound::stop, UISound::paste, UISound::achievement}));
}

} // namespace
} // namespace zorvi
