#include "DictationScenario.h"

#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using ListeningRoad = DictationScenario;

TEST_F(ListeningRoad, AHeldKeyStartsStreamsAndStopsIntoProcessing)
{
    press(0);
    EXPECT_EQ(controller().state(), State::listening);
    EXPECT_EQ(audio->starts(), 1);
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
    const Json start = sent().front();
    EXPECT_EQ(start["id"], "id-1");
    EXPECT_EQ(start["purpose"], "dictation");
    EXPECT_EQ(start["settings"]["dialect"], "gulf");
    EXPECT_EQ(start["context"]["bundleId"], "org.example.Notes");
    EXPECT_EQ(shown(), IndicatorState::listening());

    chunk(0.1);
    chunk(0.2);
    EXPECT_EQ(server->audio().size(), 2U);

    audio->confirmStopsAtOnce(false);
    EXPECT_EQ(inserter->readsAhead(), 0);
    release(1.0);
    EXPECT_EQ(controller().state(), State::stopping);
    EXPECT_EQ(inserter->readsAhead(), 1) << "the release lets the inserter read ahead while the audio drains";
    chunk(1.05); // the capture may still deliver until it confirms
    EXPECT_EQ(server->audio().size(), 3U);
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});

    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(sent().back().size(), 2U);
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(shown(), IndicatorState::processing());
    EXPECT_EQ(sounds->played(), (std::vector<UISound> {UISound::start, UISound::stop}));
    EXPECT_EQ(muting->calls, (std::vector<std::string> {"started", "recording", "ended"}));
    EXPECT_EQ(stateChanges, (std::vector<State> {State::listening, State::stopping, State::processing}));
}

TEST_F(ListeningRoad, TheTextAroundTheCursorGoesWithTheStartAndWithTheResend)
{
    const auto reader = std::make_shared<ReadyTextContext>(TextContext {"Dear Sam, ", "", ""});
    contextCapture = reader;
    dictate(0, 1.0);
    EXPECT_EQ(sent().front()["context"]["before"], "Dear Sam, ");

    replyError("stt_failed");
    ASSERT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "start", "stop"}));
    EXPECT_EQ(sent()[2]["context"]["before"], "Dear Sam, ");
    // The resend sends what was read at the start; the field is not read again.
    EXPECT_EQ(reader->reads, 1);
}

struct GateCase {
    const char* name;
    bool permissionMissing;
    bool online;
    bool ready;
    bool microphoneFound;
    Notice expected;
};

class StartGates : public DictationScenario, public testing::WithParamInterface<GateCase> { };

TEST_P(StartGates, TheFirstFailedGateShowsItsNoticeAndNothingStarts)
{
    const GateCase& gate = GetParam();
    if (gate.permissionMissing)
        permission = Notice(NoticeKind::micOff);
    network->setOnline(gate.online);
    server->setReady(gate.ready);
    if (!gate.microphoneFound)
        microphones->next = MicStart {MicStart::None {NoticeKind::noMicrophone}};

    press(0);
    EXPECT_EQ(shown(), IndicatorState::notice(gate.expected));
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(audio->starts(), 0);
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(muting->calls.empty());

    // The tracker was reset: with every gate open, the next press starts at once.
    permission.reset();
    network->setOnline(true);
    server->setReady(true);
    microphones->next = ScriptedMicrophones::open(false);
    release(0.1);
    press(0.2);
    EXPECT_EQ(controller().state(), State::listening);
}

INSTANTIATE_TEST_SUITE_P(Order, StartGates,
    testing::Values(GateCase {"permissionBeatsNetwork", true, false, false, false, NoticeKind::micOff},
        GateCase {"networkBeatsService", false, false, false, false, NoticeKind::noInternet},
        GateCase {"serviceBeatsMicrophone", false, true, false, false, NoticeKind::notReady},
        GateCase {"microphoneLast", false, true, true, false, NoticeKind::noMicrophone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListeningRoad, AServiceDemandingAnUpdateRefusesTheStartWithItsOwnNotice)
{
    server->setReady(false);
    server->setUpdateRequired(true);
    press(0);
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
}

TEST_F(ListeningRoad, ACaptureThatCannotStartUndoesTheMutingAndSaysWhy)
{
    audio->failStarts("device busy");
    press(0);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::micUnavailable));
    EXPECT_EQ(muting->calls, (std::vector<std::string> {"started", "ended"}));
    ASSERT_EQ(diagnostics.size(), 1U);
    EXPECT_EQ(diagnostics.front().rfind("mic start failed: ", 0), 0U);
    EXPECT_TRUE(sent().empty());
}

TEST_F(ListeningRoad, AMissingChosenMicrophoneIsOfferedOncePerDay)
{
    microphones->next = ScriptedMicrophones::open(true);
    press(0);
    EXPECT_EQ(controller().state(), State::listening);
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice(NoticeKind::selectedUnavailable));
    EXPECT_EQ(offered->offers().front().policy.maxPerLocalDay, 1);
}

struct SilentReleaseCase {
    double releasedAt;
    std::vector<std::string> sent;
    DictationController::State state;
};

class SilentRelease : public DictationScenario, public testing::WithParamInterface<SilentReleaseCase> { };

TEST_P(SilentRelease, WithoutAnyChunkFiveSecondsIsTheLimit)
{
    press(0);
    release(GetParam().releasedAt);
    EXPECT_EQ(sentTypes(), GetParam().sent);
    EXPECT_EQ(controller().state(), GetParam().state);
}

INSTANTIATE_TEST_SUITE_P(Edges, SilentRelease,
    testing::Values(SilentReleaseCase {4.9, {"start", "stop"}, DictationController::State::processing},
        SilentReleaseCase {5.0, {"start", "cancel"}, DictationController::State::idle}));

TEST_F(ListeningRoad, ASilentReleaseAfterFiveSecondsIsCancelledAsAMicrophoneTimeOut)
{
    press(0);
    release(5.0);
    EXPECT_EQ(shown(), notice(NoticeKind::micTimeout));
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
    EXPECT_EQ(metrics->records().front().audioMs, 0);
}

TEST_F(ListeningRoad, ACaptureThatNeverConfirmsItsStopIsGivenTwoSeconds)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    tick(2.9);
    EXPECT_EQ(controller().state(), State::stopping);
    EXPECT_TRUE(diagnostics.empty());

    tick(3.0);
    EXPECT_EQ(diagnostics, std::vector<std::string> {"audio stop timed out"});
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(controller().state(), State::processing);

    // The late confirmation changes nothing.
    const auto changes = stateChanges;
    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(stateChanges, changes);
}

TEST_F(ListeningRoad, ATalkKeyPressWhileWritingShowsStillWritingUntilTheProcessingIndicatorReturns)
{
    dictate(0, 1.0);
    press(2.0);
    EXPECT_EQ(shown(), notice(NoticeKind::stillWriting));
    EXPECT_EQ(audio->starts(), 1);
    tick(4.9);
    EXPECT_EQ(shown(), notice(NoticeKind::stillWriting));
    tick(5.0);
    EXPECT_EQ(shown(), IndicatorState::processing());
    EXPECT_EQ(controller().state(), State::processing);
}

struct TimeoutCase {
    double audioSeconds;
    double limit;
};

class ReplyTimeout : public DictationScenario, public testing::WithParamInterface<TimeoutCase> { };

TEST_P(ReplyTimeout, OnlyATickStrictlyPastTheLimitResends)
{
    // The time-out follows the byte count of the recording, however it was chunked;
    // audio that arrives while stopping counts too.
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.1);
    release(1.0);
    handle(ControllerEvent::AudioChunk {Bytes(static_cast<std::size_t>(GetParam().audioSeconds * 32000) - 3200)});
    audio->confirmStops();
    ASSERT_EQ(controller().state(), State::processing);

    tick(1.0 + GetParam().limit);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    tick(1.0 + GetParam().limit + 0.001);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "start", "stop"}));
}

// The cap itself is the watchdog's to prove; here it is enough that the controller follows it.
INSTANTIATE_TEST_SUITE_P(ByAudioLength, ReplyTimeout,
    testing::Values(TimeoutCase {99, 12}, TimeoutCase {100, 12}, TimeoutCase {300, 32}, TimeoutCase {600, 62}));

TEST_F(ListeningRoad, ServiceMessagesCountOnlyWhileADictationRuns)
{
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    EXPECT_TRUE(indicator->states().empty());

    press(0);
    chunk(0.1);
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    EXPECT_EQ(outcomes(), std::vector<std::string> {"update_required"});
}

TEST_F(ListeningRoad, AnUpdateDemandWhileStoppingEndsTheDictationOnceTheCaptureStopped)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    EXPECT_EQ(controller().state(), State::stopping);
    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    EXPECT_EQ(controller().state(), State::idle);
}

TEST_F(ListeningRoad, AnUpdateDemandAfterACancelWhileStoppingEndsAsARefusal)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    signal(1.5, Signal::escape);
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), notice(NoticeKind::updateRequired));
    EXPECT_EQ(outcomes(), std::vector<std::string> {"update_required"});
    // The cancel's own ending never ran; the refusal keeps the recording for a retry.
    ASSERT_EQ(history->entries().size(), 1U);
    EXPECT_EQ(history->entries().front().status, InMemoryHistory::Status::failed);
    EXPECT_TRUE(offered->offers().empty());
}

TEST_F(ListeningRoad, AnotherShortcutWithinTheFirstSecondCancelsSilently)
{
    press(0);
    signal(0.99, Signal::shortcutWhileHeld);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), IndicatorState::hidden());
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice(NoticeKind::cancelledByShortcut));
    EXPECT_EQ(offered->offers().front().policy, NoticePolicy::cancelledByShortcut);

    press(2);
    signal(3.0, Signal::shortcutWhileHeld);
    signal(3.0, Signal::otherKeyWhileHeld);
    EXPECT_EQ(controller().state(), State::listening);
}

TEST_F(ListeningRoad, RunAfterCancelRunsWhenIdleQueuesDuringACancelAndDropsOtherwise)
{
    int runs = 0;
    controller().runAfterCancel([&] { ++runs; });
    EXPECT_EQ(runs, 1);

    press(0);
    controller().runAfterCancel([&] { ++runs; });
    audio->confirmStopsAtOnce(false);
    signal(1.0, Signal::escape);
    controller().runAfterCancel([&] { ++runs; });
    EXPECT_EQ(runs, 1);
    audio->confirmStops();
    EXPECT_EQ(runs, 2);
}

TEST_F(ListeningRoad, ChipsExpiringClearsTheSwitchInAnyState)
{
    // A switch shown just before the chips went away must not come back on the next tick.
    dictate(0, 1.0);
    reply("hello");
    handle(ControllerEvent::ApplyChip {ResultChip::transform("formal")});
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"Hello."}));
    handle(Signal::chipsExpired);
    indicator->clear();
    tick(10);
    EXPECT_TRUE(indicator->states().empty());
}

} // namespace
} // namespace zorvi
