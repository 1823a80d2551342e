/*
 * Replays scripted key presses, releases, bar clicks, shortcuts and ticks against HandsFreeTracker
 * on an artificial clock. Each table row becomes a list of steps that feed passes to a new tracker
 * one by one. The row then compares the outputs of its last step and the phase left behind, so a
 * row that cares about an earlier output needs a shorter row of its own. The last test stands
 * apart from the table and counts how often a tick asks whether the key is down.
 */
#include "Dictation/HandsFreeTracker.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Out = HandsFreeOutput;
using Outputs = HandsFreeTracker::Outputs;

// A fixed base rather than the real clock, because phases carry time points and must compare equal
// to the ones written in the table.
const TimePoint t0 = fromUnixSeconds(1'700'000'000);

TimePoint at(double seconds)
{
    // Rounds to the nearest clock unit. Values such as 0.1 and 0.59 have no exact double, and
    // truncation could drop one a unit too low and move it across a half-second edge that the
    // table tests.
    return t0 + std::chrono::round<TimePoint::duration>(Seconds(seconds));
}

enum class Input { down, up, bar, shortcut, tickHeld, tickReleased };

struct Step {
    Input input;
    // Seconds after t0 at which the tracker is told of the event, which can be later than the
    // moment the key moved.
    double time;
    // A release's hold by the key events' own stamps.
    std::optional<double> heldFor {};
};

Outputs feed(HandsFreeTracker& tracker, Step step)
{
    switch (step.input) {
    case Input::down:
        return tracker.pushToTalk(ShortcutPhase::down, at(step.time));
    case Input::up:
        // Without heldFor the tracker measures the hold from the press it was told about. With it
        // the stamped length decides instead: a release read at 2 s but stamped 0.1 s is still a
        // tap, and one read at 0 s but stamped 0.7 s is a hold.
        if (step.heldFor)
            return tracker.pushToTalk(ShortcutPhase::up, at(step.time), Seconds(*step.heldFor));
        return tracker.pushToTalk(ShortcutPhase::up, at(step.time));
    case Input::bar:
        return tracker.barClick(at(step.time));
    case Input::shortcut:
        return tracker.handsFreeShortcut(at(step.time));
    case Input::tickHeld:
        return tracker.tick(at(step.time), [] { return true; });
    // A false answer during a hold means the release was lost, and the tick stands in for it. At
    // 0.3 s that gives a tap, at 30 s a finished recording.
    case Input::tickReleased:
        return tracker.tick(at(step.time), [] { return false; });
    }
    return {};
}

struct Case {
    const char* name;
    std::vector<Step> steps;
    Outputs lastOutputs;
    // Compared together with the time inside it: the press for Holding, the release for
    // AwaitingSecondPress, the start of the lock for Locked.
    HandsFreeTracker::Phase phase;
};

class HandsFreeTransitions : public testing::TestWithParam<Case> { };

TEST_P(HandsFreeTransitions, LastStepGivesItsOutputsAndPhase)
{
    HandsFreeTracker tracker;
    Outputs outputs;
    // Overwrites the outputs on each pass, so only those of the last step survive.
    for (const Step& step : GetParam().steps)
        outputs = feed(tracker, step);
    EXPECT_EQ(outputs, GetParam().lastOutputs);
    EXPECT_EQ(tracker.phase(), GetParam().phase);
}

using H = HandsFreeTracker;

// Half a second is the limit in three places, and the exact edge belongs to the longer side. A
// release at 0.49 is a tap, at 0.5 a hold. After a tap released at 0.1, a press at 0.59 locks,
// while one at 0.6 cancels the tap and starts a new hold. A press 0.49 after locking cancels
// silently, at 0.5 it stops and sends.
INSTANTIATE_TEST_SUITE_P(Windows, HandsFreeTransitions,
    testing::Values(Case {"pressStartsHold", {{Input::down, 0}}, {Out::startHold}, H::Holding {at(0)}},
        Case {"autoRepeatChangesNothing", {{Input::down, 0}, {Input::down, 0.2}}, {}, H::Holding {at(0)}},
        Case {"releaseBelowHalfSecondIsTap", {{Input::down, 0}, {Input::up, 0.49}}, {},
            H::AwaitingSecondPress {at(0.49)}},
        Case {"releaseAtHalfSecondIsHold", {{Input::down, 0}, {Input::up, 0.5}}, {Out::stopAndSend}, H::Idle {}},
        Case {"stampedHoldReadAtOnceIsHold", {{Input::down, 0}, {Input::up, 0, 0.7}}, {Out::stopAndSend}, H::Idle {}},
        Case {
            "stampedHoldOfHalfSecondIsHold", {{Input::down, 0}, {Input::up, 0.1, 0.5}}, {Out::stopAndSend}, H::Idle {}},
        Case {"stampedTapReadLateIsTap", {{Input::down, 0}, {Input::up, 2, 0.1}}, {}, H::AwaitingSecondPress {at(2)}},
        Case {"secondPressInsideWindowLocks", {{Input::down, 0}, {Input::up, 0.1}, {Input::down, 0.59}},
            {Out::startLocked}, H::Locked {at(0.59)}},
        Case {"secondPressAtWindowEdgeRestarts", {{Input::down, 0}, {Input::up, 0.1}, {Input::down, 0.6}},
            {Out::cancelTapped, Out::startHold}, H::Holding {at(0.6)}},
        Case {"tickBeforeWindowEndKeepsWaiting", {{Input::down, 0}, {Input::up, 0.1}, {Input::tickHeld, 0.59}}, {},
            H::AwaitingSecondPress {at(0.1)}},
        Case {"tickAtWindowEdgeCancelsTap", {{Input::down, 0}, {Input::up, 0.1}, {Input::tickHeld, 0.6}},
            {Out::cancelTapped}, H::Idle {}},
        Case {"pressSoonAfterLockCancels", {{Input::bar, 0}, {Input::down, 0.49}}, {Out::cancelSilently}, H::Idle {}},
        Case {"pressLaterEndsLock", {{Input::bar, 0}, {Input::down, 0.5}}, {Out::stopAndSend}, H::Idle {}},
        Case {"releaseWhileLockedChangesNothing", {{Input::bar, 0}, {Input::up, 3}}, {}, H::Locked {at(0)}},
        Case {"barClickWhileHoldingChangesNothing", {{Input::down, 0}, {Input::bar, 0.1}}, {}, H::Holding {at(0)}},
        Case {"barClickWhileAwaitingChangesNothing", {{Input::down, 0}, {Input::up, 0.1}, {Input::bar, 0.2}}, {},
            H::AwaitingSecondPress {at(0.1)}},
        Case {"barClickEndsLock", {{Input::bar, 0}, {Input::bar, 2}}, {Out::stopAndSend}, H::Idle {}},
        Case {"shortcutLocksWhileHolding", {{Input::down, 0}, {Input::shortcut, 0.2}}, {Out::startLocked},
            H::Locked {at(0.2)}},
        Case {"shortcutLocksWhileAwaiting", {{Input::down, 0}, {Input::up, 0.1}, {Input::shortcut, 0.3}},
            {Out::startLocked}, H::Locked {at(0.3)}},
        Case {"shortcutSoonAfterLockCancels", {{Input::shortcut, 0}, {Input::shortcut, 0.3}}, {Out::cancelSilently},
            H::Idle {}},
        Case {"tickWithKeyStillHeld", {{Input::down, 0}, {Input::tickHeld, 30}}, {}, H::Holding {at(0)}},
        Case {"lostReleaseIsRecoveredAtTick", {{Input::down, 0}, {Input::tickReleased, 30}},
            {Out::recoverStuckKey, Out::stopAndSend}, H::Idle {}},
        Case {"lostShortReleaseBecomesTap", {{Input::down, 0}, {Input::tickReleased, 0.3}}, {Out::recoverStuckKey},
            H::AwaitingSecondPress {at(0.3)}}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(HandsFreeTracker, AsksForTheKeyOnlyWhileHolding)
{
    HandsFreeTracker tracker;
    int asked = 0;
    const auto held = [&] {
        ++asked;
        // Must be true, or the tick at 3 would take the hold as released.
        return true;
    };
    tracker.barClick(at(0));
    tracker.tick(at(1), held);
    EXPECT_EQ(asked, 0);
    EXPECT_TRUE(tracker.isLocked());
    // Without the reset the press at 2 would end the lock instead of starting a hold, and the
    // probe would not be asked.
    tracker.reset();
    EXPECT_EQ(tracker.phase(), HandsFreeTracker::Phase {HandsFreeTracker::Idle {}});
    tracker.pushToTalk(ShortcutPhase::down, at(2));
    tracker.tick(at(3), held);
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace zorvi
