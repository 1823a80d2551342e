/*
 * Drives the controller through taps, double taps, locks and presses that arrive while a cancel is
 * still waiting for the capture to stop. Helpers of the shared scenario take times in seconds and
 * feed the matching events; the tests then read the state, the sent messages, the indicator and
 * the recorded outcomes. Time passes only as the tests dictate, so limits are probed just before
 * and exactly at their edge. Where stops are not confirmed at once, confirmStops has to be called
 * before the controller can leave a stop or a cancel.
 */
#include "DictationScenario.h"

namespace zorvi {
namespace {

using HandsFree = DictationScenario;

TEST_F(HandsFree, ALoneTapIsCancelledAtTheFirstTickPastTheWindowWithTheHoldHint)
{
    press(0);
    release(0.2);
    EXPECT_EQ(controller().state(), State::listening);
    // The window is half a second from the release: 0.2 + 0.5 = 0.7. A tick at 0.69 still waits
    // for a second tap, and one at exactly 0.7 ends the dictation.
    tick(0.69);
    EXPECT_EQ(controller().state(), State::listening);

    tick(0.7);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), IndicatorState::hidden());
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
    ASSERT_EQ(offered->offers().size(), 1U);
    EXPECT_EQ(offered->offers().front().notice, Notice::dontTap("Right Alt"));
    EXPECT_EQ(offered->offers().front().policy, NoticePolicy::dontTap);
}

TEST_F(HandsFree, AnExperiencedUserGetsNoHoldHint)
{
    lifetimeWords = 50000;
    press(0);
    release(0.2);
    tick(1.0);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_TRUE(offered->offers().empty());
}

TEST_F(HandsFree, ADoubleTapLocksUntilTheNextPress)
{
    press(0);
    release(0.2);
    // 0.49 seconds after the release is still inside the window, so this press locks the running
    // dictation instead of starting another.
    press(0.69);
    EXPECT_EQ(shown(), IndicatorState::listeningLocked());
    EXPECT_EQ(sounds->played(), (std::vector<UISound> {UISound::start, UISound::lock}));
    chunk(0.75);
    // Once locked, neither this release nor the end of the tap window stops the dictation.
    release(0.8);
    tick(10);
    EXPECT_EQ(controller().state(), State::listening);
    EXPECT_EQ(audio->starts(), 1);

    press(20);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(controller().state(), State::processing);
}

TEST_F(HandsFree, ASecondPressAtTheWindowEdgeRestartsTheDictationWithTheCaptureRunning)
{
    press(0);
    chunk(0.1);
    release(0.2);
    // At exactly 0.7 the window is over, and the press itself expires the first tap without a
    // tick. The old id is cancelled and a new one started, while the capture runs on: one start,
    // no stop.
    press(0.7);
    EXPECT_EQ(controller().state(), State::listening);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel", "start"}));
    EXPECT_EQ(sent()[1]["id"], "id-1");
    EXPECT_EQ(sent()[2]["id"], "id-2");
    EXPECT_EQ(audio->starts(), 1);
    EXPECT_EQ(audio->stops(), 0);
    EXPECT_EQ(outcomes(), std::vector<std::string> {"cancelled"});
    EXPECT_EQ(metrics->records().front().audioMs, 100);

    // The new dictation is held from the second press.
    release(1.3);
    // Held from 0.7 to 1.3, this press is no tap, so its release sends the dictation.
    EXPECT_EQ(sentTypes().back(), "stop");
}

TEST_F(HandsFree, ARestartAfterATapWhileOfflineEndsTheDictationWithoutASecondCancel)
{
    press(0);
    release(0.2);
    network->setOnline(false);
    // The late press first cancels the tapped dictation, and then its own start fails for lack of
    // a network. No second start was sent, so there is nothing more to cancel.
    press(0.7);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_EQ(shown(), notice(NoticeKind::noInternet));
}

TEST_F(HandsFree, EndingALockWithinHalfASecondCancelsSilently)
{
    signal(0, Signal::handsFreeStart);
    EXPECT_EQ(shown(), IndicatorState::listeningLocked());
    signal(0.49, Signal::handsFreeStop);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
    EXPECT_TRUE(offered->offers().empty());
}

TEST_F(HandsFree, TheHandsFreeControlsActOnlyWhereTheyMayAct)
{
    press(0);
    // A dictation held by the key ignores both the stop and the start control. The shortcut alone
    // turns the hold into a lock, after which the release no longer ends it.
    signal(0.1, Signal::handsFreeStop);
    signal(0.2, Signal::handsFreeStart);
    EXPECT_EQ(shown(), IndicatorState::listening());
    signal(0.3, Signal::handsFreeShortcut);
    EXPECT_EQ(shown(), IndicatorState::listeningLocked());
    release(0.4);
    EXPECT_EQ(controller().state(), State::listening);
}

TEST_F(HandsFree, ARunningTransformRefusesEveryStart)
{
    transformRunning = true;
    press(0);
    signal(0.1, Signal::handsFreeShortcut);
    signal(0.2, Signal::handsFreeStart);
    EXPECT_EQ(controller().state(), State::idle);
    // Three refused starts show the notice three times; repeats are not swallowed.
    EXPECT_EQ(indicator->states(), std::vector<IndicatorState>(3, notice(NoticeKind::transformRunning)));
    EXPECT_EQ(audio->starts(), 0);
}

TEST_F(HandsFree, ALostReleaseIsRecoveredAtTheNextTick)
{
    dictate(0, 0.9);
    reply("first");
    ASSERT_EQ(controller().state(), State::idle);

    press(10);
    chunk(10.1);
    // The key is up but no release event was delivered. The tick notices the difference, counts a
    // stuck key and ends the recording as a normal stop.
    keyHeld = false;
    tick(12);
    EXPECT_EQ(keysStuck, 1);
    EXPECT_EQ(sentTypes().back(), "stop");
}

TEST_F(HandsFree, APressDuringACancelIsReplayedAgainstItsOwnDates)
{
    audio->confirmStopsAtOnce(false);
    dictate(0, 0.9);
    audio->confirmStops();
    reply("first");
    press(2);
    chunk(2.5);
    signal(3, Signal::escape);
    // The cancel still awaits its confirmation, so this press and its release are held back.
    // Replayed later with their own times, they form a tap of 0.2 seconds whose window closes at
    // 3.3 + 0.5 = 3.8.
    press(3.1);
    release(3.3);
    audio->confirmStops();

    // The short press became a tap of a new dictation: it awaits a second press.
    EXPECT_EQ(controller().state(), State::listening);
    EXPECT_EQ(sentTypes().back(), "start");
    tick(3.79);
    EXPECT_EQ(controller().state(), State::listening);
    tick(3.8);
    // Cancelling the unanswered tap stops the capture again, and that stop needs its own
    // confirmation before the controller is idle.
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::idle);
    // The cancelled recording was kept, but no notice covered the new dictation.
    EXPECT_EQ(history->entries().back().status, InMemoryHistory::Status::cancelled);
    EXPECT_FALSE(showed(notice(NoticeKind::cancelled)));
}

TEST_F(HandsFree, ALongPressDuringACancelStartsAndSendsAtOnce)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.5);
    signal(1, Signal::escape);
    press(1.1);
    // Held for 0.6 seconds, the press is replayed as a full hold: the second capture starts and is
    // asked to stop in one go, which leaves the controller in stopping.
    release(1.7);
    audio->confirmStops();
    EXPECT_EQ(controller().state(), State::stopping);
    EXPECT_EQ(audio->starts(), 2);
}

// The capture opens a stream at each press, ahead of the start: a press held
// back until a cancel ends keeps it for its start, which takes the audio from
// the press; a press held back and then given up drops it.
TEST_F(HandsFree, APressHeldBackDuringACancelKeepsTheStreamArmedAtItForItsStart)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.5);
    signal(1, Signal::escape);
    press(1.1);
    EXPECT_TRUE(controller().holdsPressBack());
    release(1.7);
    audio->confirmStops();
    EXPECT_EQ(audio->starts(), 2);
    EXPECT_FALSE(controller().holdsPressBack());
    EXPECT_EQ(audio->armedDrops(), 0) << "the start adopts it";
}

TEST_F(HandsFree, APressHeldBackDuringACancelAndThenGivenUpDropsItsArmedStream)
{
    audio->confirmStopsAtOnce(false);
    press(0);
    chunk(0.5);
    signal(1, Signal::escape);
    press(1.1);
    ASSERT_TRUE(controller().holdsPressBack());
    // The demand arrives while the cancel is pending and turns its ending into a refusal, so the
    // held press is dropped together with its stream.
    handle(ControllerEvent::Server {ServerMessage {ServerMessage::UpdateRequired {}}});
    audio->confirmStops();
    EXPECT_FALSE(controller().holdsPressBack());
    EXPECT_EQ(audio->starts(), 1) << "a press during a refusal is not replayed";
    EXPECT_EQ(audio->armedDrops(), 1);
}

TEST_F(HandsFree, ApproachingTheLimitWarnsOnceAndTheLimitSendsTheDictation)
{
    signal(0, Signal::handsFreeShortcut);
    chunk(0.1);
    tick(1139.5);
    EXPECT_EQ(shown(), IndicatorState::listeningLocked());
    // The warning comes at 19 minutes and the limit at 20. The limit ends the recording with a
    // stop, not a cancel, so the text is still inserted and the notice follows the reply.
    tick(1140);
    EXPECT_EQ(shown(), IndicatorState::listeningLockedWarning());
    EXPECT_EQ(sounds->played().back(), UISound::warning);
    tick(1200);
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "stop"}));
    EXPECT_EQ(controller().state(), State::processing);

    reply("a very long thought");
    EXPECT_EQ(shown(), notice(NoticeKind::limitReachedRecover));
    EXPECT_EQ(inserter->insertions().back().text, "a very long thought");
}

TEST_F(HandsFree, AMicrophoneThatStaysSilentIsCancelledWithItsNotice)
{
    press(0);
    at(0.1);
    // Chunks do arrive but hold nothing except zeros, which gives the muted notice at five seconds
    // rather than the time-out notice.
    handle(ControllerEvent::AudioChunk {Bytes(3200, 0)});
    tick(4.9);
    EXPECT_EQ(controller().state(), State::listening);
    tick(5.0);
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_EQ(shown(), notice(NoticeKind::micMuted));
    EXPECT_EQ(sentTypes(), (std::vector<std::string> {"start", "cancel"}));
}

} // namespace
} // namespace zorvi
