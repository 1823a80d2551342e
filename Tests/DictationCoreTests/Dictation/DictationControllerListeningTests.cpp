/*
 * Follows a held-key dictation from the press through the start gates, the streaming and the stop
 * to the wait for a reply, including the ways it can be refused, cancelled or resent. The scenario
 * helpers feed timed events, and the doubles record messages, indicator states, sounds and muting
 * calls, whose order is often the point of a test. Parameterized fixtures cover gate order, silent
 * releases and reply time-outs. The last fixture builds a second controller over the same doubles,
 * with a slow look at the frontmost application, to show what happens while that look is under
 * way.
 */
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

    // From here the capture confirms only on request, which makes the stopping state visible
    // between the release and the stop message.
    audio->confirmStopsAtOnce(false);
    EXPECT_EQ(inserter->readsAhead(), 0);
    release(1.0);
    EXPECT_EQ(controller().state(), State::stopping);
    EXPECT_EQ(inserter->readsAhead(), 1) << "the release lets the inserter read ahead while the audio drains";
    chunk(1.05); // the capture may still deliver until it confirms
    EXPECT_EQ(server->audio().size(), 3U);
    // The stop must not go out yet: a chunk delivered after it would miss the end of the
    // dictation.
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});

    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    // The size of a JSON object is its number of members, so nothing beyond two fields may travel
    // with the stop.
    EXPECT_EQ(sent().back().size(), 2U);
    EXPECT_EQ(controller().state(), State::processing);
    EXPECT_EQ(shown(), IndicatorState::processing());
    EXPECT_EQ(sounds->played(), (std::vector<UISound> {UISound::start, UISound::stop}));
    // "recording" appears once the capture is running; a capture that fails to start goes from
    // "started" straight to "ended".
    EXPECT_EQ(muting->calls, (std::vector<std::string> {"started", "recording", "ended"}));
    EXPECT_EQ(stateChanges, (std::vector<State> {State::listening, State::stopping, State::processing}));
}

TEST_F(ListeningRoad, TheTextAroundTheCursorGoesWithTheStartAndWithTheResend)
{
    const auto reader = std::make_shared<ReadyTextContext>(TextContext {"Dear Sam, ", "", ""});
    contextCapture = reader;
    dictate(0, 1.0);
    EXPECT_EQ(sent().front()["context"]["before"], "Dear Sam, ");

    // This error makes the controller resend the recording by itself, as a complete second start
    // and stop.
    replyError("stt_failed");
    ASSERT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop", "start", "stop"}));
    EXPECT_EQ(sent()[2]["context"]["before"], "Dear Sam, ");
    // The resend sends what was read at the start; the field is not read again.
    EXPECT_EQ(reader->reads, 1);
}

// One row of closed and open gates. Except in the last row, several gates are closed at once, so
// the expected notice tells which one is checked first.
struct GateCase {
    const char* name;
    bool permissionMissing;
    bool online;
    bool ready;
    bool microphoneFound;
    Notice expected;
};

// Runs the same refusal and recovery for each row, on a fresh scenario every time.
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
    // The refusal comes before any side effect: no message was sent, so none has to be cancelled,
    // and the sound of other applications was never touched.
    EXPECT_TRUE(sent().empty());
    EXPECT_TRUE(muting->calls.empty());

    // The tracker was reset: with every gate open, the next press starts at once.
    permission.reset();
    network->setOnline(true);
    server->setReady(true);
    microphones->next = ScriptedMicrophones::open(false);
    release(0.1);
    // This press comes 0.2 seconds after the refused one, close enough to look like a double tap.
    // A plain start proves that the refused press left no trace.
    press(0.2);
    EXPECT_EQ(controller().state(), State::listening);
}

// The second row, for example, is offline, not ready and without a microphone, and must show the
// missing internet connection. The lambda names each test after its row.
INSTANTIATE_TEST_SUITE_P(Order, StartGates,
    testing::Values(GateCase {"permissionBeatsNetwork", true, false, false, false, NoticeKind::micOff},
        GateCase {"networkBeatsService", false, false, false, false, NoticeKind::noInternet},
        GateCase {"serviceBeatsMicrophone", false, true, false, false, NoticeKind::notReady},
        GateCase {"microphoneLast", false, true, true, false, NoticeKind::noMicrophone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ListeningRoad, AServiceDemandingAnUpdateRefusesTheStartWithItsOwnNotice)
{
    server->setReady(false);
    // Not being ready would give the general notice on its own; the update demand takes precedence
    // over it.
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
    // Muting begins before the capture is known to work, so a failed start has to undo it, or
    // other sound would stay muted.
    EXPECT_EQ(muting->calls, (std::vector<std::string> {"started", "ended"}));
    ASSERT_EQ(diagnostics.size(), 1U);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the message free.
    EXPECT_EQ(diagnostics.front().rfind("mic start failed: ", 0), 0U);
    EXPECT_TRUE(sent().empty());
}

TEST_F(ListeningRoad, AMissingChosenMicrophoneIsOfferedOncePerDay)
{
    // The flag reports that the chosen microphone is missing and another one was opened. The
    // dictation goes ahead, and the notice is merely offered under a policy of once per local day.
    microphones->next = ScriptedMicrophones::open(true);
    press(0);
    EXPECT_EQ(controller().state(), State::listening);
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice(NoticeKind::selectedUnavailable));
    EXPECT_EQ(offered->offers().front().policy.maxPerLocalDay, 1);
}

// The release time with the messages and the state it must lead to, when the capture never
// delivered a chunk.
struct SilentReleaseCase {
    double releasedAt;
    std::vector<std::string> sent;
    DictationController::State state;
};

class SilentRelease : public DictationScenario, public testing::WithParamInterface<SilentReleaseCase> { };

// A release at 4.9 seconds still sends the dictation, although no audio came; at exactly 5.0 it is
// cancelled.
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
    // The key was held for five seconds, yet the length is zero: it is measured from the audio
    // received, not from the hold.
    EXPECT_EQ(metrics->records().front().audioMs, 0);
}

TEST_F(ListeningRoad, ACaptureThatNeverConfirmsItsStopIsGivenTwoSeconds)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 1.0);
    // The release came at 1.0, so the two seconds end at 3.0. The tick at 2.9 must still wait, and
    // the one at 3.0 goes on without the confirmation and sends the stop.
    tick(2.9);
    EXPECT_EQ(controller().state(), State::stopping);
    EXPECT_TRUE(diagnostics.empty());

    tick(3.0);
    EXPECT_EQ(diagnostics, std::vector<std::string> {"audio stop timed out"});
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(controller().state(), State::processing);

    // The late confirmation changes nothing.
    const auto changes = stateChanges;
    // The wait was already given up, so a confirmation now must neither send a second stop nor
    // change the state.
    audio->confirmStops();
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(stateChanges, changes);
}

TEST_F(ListeningRoad, ATalkKeyPressWhileWritingShowsStillWritingUntilTheProcessingIndicatorReturns)
{
    dictate(0, 1.0);
    // A press during processing starts nothing. Its notice lasts three seconds, from 2.0 to 5.0,
    // and then gives way to the processing indicator.
    press(2.0);
    EXPECT_EQ(shown(), notice(NoticeKind::stillWriting));
    EXPECT_EQ(audio->starts(), 1);
    tick(4.9);
    EXPECT_EQ(shown(), notice(NoticeKind::stillWriting));
    tick(5.0);
    EXPECT_EQ(shown(), IndicatorState::processing());
    EXPECT_EQ(controller().state(), State::processing);
}

// The rows fit a tenth of the audio length plus two seconds, but never less than twelve: 300
// seconds give 32, while 99 would give 11.9 and are raised to 12.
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
    // One second of audio is 32000 bytes, and the 3200 taken off are those of the chunk already
    // sent. For 100 seconds that leaves 3,196,800 bytes here and 3,200,000 in total.
    handle(ControllerEvent::AudioChunk {Bytes(static_cast<std::size_t>(GetParam().audioSeconds * 32000) - 3200)});
    audio->confirmStops();
    ASSERT_EQ(controller().state(), State::processing);

    // The clock stood at 1.0 when processing began. With a limit of 32, a tick at 33.0 does
    // nothing and one at 33.001 resends.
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
    // Nothing is running yet, so the demand shows no notice.
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    EXPECT_TRUE(indicator->states().empty());

    press(0);
    chunk(0.1);
    // The same message during a recording cancels it, and the outcome is recorded as
    // update_required instead of cancelled.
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
    // The demand is remembered but cannot end the dictation yet, because the capture has not
    // confirmed its stop. Once it has, a cancel goes out where the stop would have been.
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
    // Two endings now compete for the same confirmation. The later refusal replaces the cancel, so
    // one cancel message is sent and one outcome is recorded.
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
    // Less than a second after the press, the key is taken to be part of another shortcut, so the
    // recording is dropped and the explanation is offered instead of shown.
    signal(0.99, Signal::shortcutWhileHeld);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), IndicatorState::hidden());
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice(NoticeKind::cancelledByShortcut));
    EXPECT_EQ(offered->offers().front().policy, NoticePolicy::cancelledByShortcut);

    press(2);
    // Exactly one second after the press at 2 is already too late, for a shortcut as well as for
    // another key, and the dictation carries on.
    signal(3.0, Signal::shortcutWhileHeld);
    signal(3.0, Signal::otherKeyWhileHeld);
    EXPECT_EQ(controller().state(), State::listening);
}

TEST_F(ListeningRoad, RunAfterCancelRunsWhenIdleQueuesDuringACancelAndDropsOtherwise)
{
    int runs = 0;
    // With nothing to wait for, the closure runs before the call returns.
    controller().runAfterCancel([&] { ++runs; });
    EXPECT_EQ(runs, 1);

    press(0);
    // The controller is listening and no cancel is under way, so this closure is dropped. The
    // final count of 2 instead of 3 proves that it was not merely delayed.
    controller().runAfterCancel([&] { ++runs; });
    audio->confirmStopsAtOnce(false);
    signal(1.0, Signal::escape);
    // The escape has begun a cancel that awaits the capture, so this closure is queued and runs on
    // the confirmation.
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
    // Completing the request brings up the changed text; the assertion makes sure that a request
    // was really waiting.
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"Hello."}));
    handle(Signal::chipsExpired);
    // Emptying the record here means that whatever it holds afterwards was shown by the tick.
    indicator->clear();
    tick(10);
    EXPECT_TRUE(indicator->states().empty());
}

// A look at the target that takes its time, as an application busy on the
// accessibility bus makes it: it records what the user had been shown and
// heard by then, and a chunk of the capture may arrive meanwhile.
class SlowFrontmostApp final : public FrontmostAppPort {
public:
    // Runs the hook before returning, so the hook acts while the controller is still inside its
    // handling of the key press. Without a hook it answers at once.
    AppContext current() override
    {
        if (during)
            during();
        return context;
    }

    AppContext context;
    std::function<void()> during;
};

// Holds a second controller over the scenario's doubles, so helpers such as sentTypes and shown
// still report what it does. The tests set the clock with at and hand events to slowController
// directly.
class StartingRoad : public DictationScenario {
protected:
    std::shared_ptr<SlowFrontmostApp> slow = std::make_shared<SlowFrontmostApp>();
    std::unique_ptr<DictationController> slowController;

    void SetUp() override
    {
        slow->context = notes;
        auto ports = collaborators();
        // Only the frontmost application is swapped; the other collaborators stay those of the
        // scenario.
        ports.frontmost = slow;
        slowController = std::make_unique<DictationController>(std::move(ports));
    }
};

TEST_F(StartingRoad, ListeningShowsAndSoundsBeforeTheLookAtTheTargetAndAudioHeardMeanwhileFollowsTheStart)
{
    // Optional, so that a look that never took place fails the comparison below instead of passing
    // unnoticed.
    std::optional<IndicatorState> shownDuringLook;
    std::vector<UISound> playedDuringLook;
    slow->during = [&] {
        shownDuringLook = indicator->current();
        playedDuringLook = sounds->played();
        EXPECT_TRUE(audio->isCapturing()) << "the capture does not wait for the look";
        // This chunk comes in before the start message was sent. It has to be kept and forwarded
        // after the start; its fill of 0x11 tells it apart from the later 0x22 chunk.
        slowController->handle(ControllerEvent::AudioChunk {Bytes(3200, 0x11)});
    };
    at(0);
    slowController->handle(Signal::keyDown);

    EXPECT_EQ(shownDuringLook, IndicatorState::listening());
    EXPECT_EQ(playedDuringLook, std::vector<UISound> {UISound::start});
    EXPECT_EQ(slowController->state(), State::listening);
    // The service learns of the dictation first, with the target, then gets the audio in order.
    EXPECT_EQ(sentTypes(), std::vector<std::string> {"start"});
    EXPECT_EQ(sent().front()["context"]["bundleId"], "org.example.Notes");
    // The hook would otherwise deliver its early chunk again at another look, and it refers to
    // locals of this test.
    slow->during = nullptr;
    at(0.1);
    slowController->handle(ControllerEvent::AudioChunk {Bytes(3200, 0x22)});
    ASSERT_EQ(server->audio().size(), 2U);
    EXPECT_EQ(server->audio()[0], Bytes(3200, 0x11));
    EXPECT_EQ(server->audio()[1], Bytes(3200, 0x22));
}

TEST_F(StartingRoad, OnlyAReleaseOfTheTalkKeyStopsTheCaptureAtTheRelease)
{
    // A held key let go.
    at(0);
    slowController->handle(Signal::keyDown);
    at(1.0);
    // This event carries the time of the release, so the capture can be told to end there; the
    // hands-free stop below has no such moment.
    slowController->handle(ControllerEvent::KeyReleased {Seconds(1.0)});
    EXPECT_EQ(slowController->state(), State::processing);
    EXPECT_EQ(audio->stops(), 1);
    EXPECT_EQ(audio->stopsAtRelease(), 1);
    ServerMessage::Result result;
    // The reply has to name the running dictation, and the controller must be idle again before
    // the second half can start afresh.
    result.id = startedId();
    result.text = "Done.";
    slowController->handle(ControllerEvent::Server {ServerMessage {result}});
    ASSERT_EQ(slowController->state(), State::idle);

    // A dictation locked on by a double tap and ended with the hands-free control is not cut at any release.
    at(10.0);
    slowController->handle(Signal::keyDown);
    at(10.1);
    slowController->handle(Signal::keyUp);
    at(10.2);
    // Only 0.1 seconds after the release, this second press locks the dictation, so the keyUp that
    // follows leaves it listening.
    slowController->handle(Signal::keyDown);
    at(10.3);
    slowController->handle(Signal::keyUp);
    ASSERT_EQ(slowController->state(), State::listening);
    at(12.0);
    // Two seconds after the first press this is a normal stop, not a silent cancel. The total
    // rises to 2 while the count of stops at a release stays at 1.
    slowController->handle(Signal::handsFreeStop);
    EXPECT_EQ(slowController->state(), State::processing);
    EXPECT_EQ(audio->stops(), 2);
    EXPECT_EQ(audio->stopsAtRelease(), 1);
}

} // namespace
} // namespace zorvi
