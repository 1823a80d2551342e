/*
 * Turns presses, releases, clicks and ticks into commands by moving m_phase between idle, holding,
 * awaiting a second press and locked. Each entry point looks at the phase, replaces it where
 * needed and returns the commands in the order they apply. A quick release gives no command at
 * once: the next press or a tick after the window settles it, so ticks have to keep coming.
 */
#include "Dictation/HandsFreeTracker.h"

namespace zorvi {

namespace {

bool within(TimePoint from, TimePoint at, Seconds window)
{
    return Seconds(at - from) < window;
}

} // namespace

// Takes the start by value because callers read it out of m_phase, which is overwritten here
// before the window is tested.
HandsFreeTracker::Outputs HandsFreeTracker::endLock(TimePoint since, TimePoint at)
{
    m_phase = Idle {};
    if (within(since, at, HandsFreeTiming::lockedCancelWindow))
        return {HandsFreeOutput::cancelSilently};
    return {HandsFreeOutput::stopAndSend};
}

HandsFreeTracker::Outputs HandsFreeTracker::pushToTalk(ShortcutPhase key, TimePoint at, std::optional<Seconds> heldFor)
{
    if (key == ShortcutPhase::down) {
        if (std::holds_alternative<Idle>(m_phase)) {
            m_phase = Holding {at};
            return {HandsFreeOutput::startHold};
        }
        if (const auto* awaiting = std::get_if<AwaitingSecondPress>(&m_phase)) {
            if (within(awaiting->releasedAt, at, HandsFreeTiming::doubleTapWindow)) {
                m_phase = Locked {at};
                return {HandsFreeOutput::startLocked};
            }
            // The press came too late to lock and no tick has closed the tap yet, so the cancel
            // goes out ahead of the new start.
            m_phase = Holding {at};
            return {HandsFreeOutput::cancelTapped, HandsFreeOutput::startHold};
        }
        if (const auto* locked = std::get_if<Locked>(&m_phase))
            return endLock(locked->since, at);
        return {};
    }

    if (const auto* holding = std::get_if<Holding>(&m_phase)) {
        // A hold stamped 0.3 s but delivered 0.8 s after the press is still a tap; judged by
        // arrival it would be sent.
        const bool tapped
            = heldFor ? *heldFor < HandsFreeTiming::tapHold : within(holding->since, at, HandsFreeTiming::tapHold);
        if (tapped) {
            m_phase = AwaitingSecondPress {at};
            return {};
        }
        m_phase = Idle {};
        return {HandsFreeOutput::stopAndSend};
    }
    // The release that follows a locking or unlocking press ends here, so letting go of the key
    // does not end a lock.
    return {};
}

HandsFreeTracker::Outputs HandsFreeTracker::barClick(TimePoint at)
{
    if (std::holds_alternative<Idle>(m_phase)) {
        m_phase = Locked {at};
        return {HandsFreeOutput::startLocked};
    }
    if (const auto* locked = std::get_if<Locked>(&m_phase))
        return endLock(locked->since, at);
    return {};
}

HandsFreeTracker::Outputs HandsFreeTracker::handsFreeShortcut(TimePoint at)
{
    if (const auto* locked = std::get_if<Locked>(&m_phase))
        return endLock(locked->since, at);
    // Unlike a bar click, this also takes over a running hold or a pending tap, without a cancel
    // command for it.
    m_phase = Locked {at};
    return {HandsFreeOutput::startLocked};
}

HandsFreeTracker::Outputs HandsFreeTracker::tick(TimePoint at, const std::function<bool()>& isKeyHeld)
{
    if (std::holds_alternative<Holding>(m_phase)) {
        if (isKeyHeld())
            return {};
        Outputs outputs {HandsFreeOutput::recoverStuckKey};
        // No stamped hold is at hand, so the tick's time decides: under 0.5 s after the press the
        // lost release counts as a tap, later it sends.
        const Outputs release = pushToTalk(ShortcutPhase::up, at);
        outputs.insert(outputs.end(), release.begin(), release.end());
        return outputs;
    }
    if (const auto* awaiting = std::get_if<AwaitingSecondPress>(&m_phase)) {
        if (within(awaiting->releasedAt, at, HandsFreeTiming::doubleTapWindow))
            return {};
        m_phase = Idle {};
        return {HandsFreeOutput::cancelTapped};
    }
    return {};
}

} // namespace zorvi
