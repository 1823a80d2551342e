/*
 * Acts on what the hands-free tracker and the recording limits decide: it starts, restarts,
 * finishes or aborts a dictation. Outputs that start or end a dictation count only in the state
 * they fit, so a late one is passed over. A press made while an earlier capture was still stopping
 * waits in m_pressWhileStopping and is later replayed through the tracker with its own times. The
 * audio stream armed at that press shares its fate: it is dropped when the press is forgotten or
 * its start is refused.
 */
#include "Dictation/DictationController.h"

#include "Indicator/IndicatorState.h"
#include "Notices/NoticePort.h"
#include "Ports/AppMetric.h"
#include "Ports/MetricsPort.h"
#include "Ports/NetworkPort.h"
#include "Ports/ServerPort.h"

namespace zorvi {

void DictationController::apply(const HandsFreeTracker::Outputs& outputs)
{
    using Out = HandsFreeOutput;
    // Only this exact pair, in this order, is taken as one step. Run through the loop below,
    // cancelTapped would abort the capture and startHold would have to begin a new one.
    if (outputs == HandsFreeTracker::Outputs {Out::cancelTapped, Out::startHold} && state() == State::listening) {
        restartAfterTap();
    } else {
        for (const Out output : outputs) {
            switch (output) {
            case Out::startHold:
                if (state() == State::idle)
                    beginListening(UISound::start);
                break;
            case Out::startLocked:
                if (state() == State::idle) {
                    beginListening(UISound::lock);
                } else if (state() == State::listening) {
                    play(UISound::lock);
                    showListening();
                }
                break;
            case Out::stopAndSend:
                if (state() == State::listening)
                    finishListening();
                break;
            case Out::cancelSilently:
                if (state() == State::listening)
                    abortListening(std::nullopt, CancelFrame::send, nullptr);
                break;
            case Out::cancelTapped:
                if (state() == State::listening)
                    abortListening(std::nullopt, CancelFrame::send, m_guard.weakly([this] { offerDontTap(); }));
                break;
            case Out::recoverStuckKey:
                m_ports.onKeysStuck();
                break;
            }
        }
    }
    // A start refused by a gate leaves no stale phase behind.
    if (state() != State::listening)
        m_hands.reset();
}

void DictationController::restartAfterTap()
{
    // The capture keeps running; only the dictation on the service side is replaced.
    sendCancel();
    recordCancelled();
    const bool online = m_ports.network->isOnline();
    if (online && m_ports.server->isReady()) {
        startSession();
        collectTextContext();
        sendStart();
        play(UISound::start);
        showListening();
        return;
    }
    // The cancel was sent at the top, so the abort must not send a second one.
    abortListening(
        online ? m_ports.server->notReadyNotice() : Notice(NoticeKind::noInternet), CancelFrame::skip, nullptr);
}

void DictationController::offerDontTap()
{
    if (m_pressWhileStopping || !m_afterCancelActions.empty())
        return;
    if (m_ports.lifetimeWords() >= HandsFreeTiming::dontTapUntilLifetimeWords)
        return;
    m_ports.notices->offer(Notice::dontTap(m_ports.talkShortcut()), NoticePolicy::dontTap);
}

void DictationController::offerCancelledByShortcut()
{
    if (m_pressWhileStopping || !m_afterCancelActions.empty())
        return;
    m_ports.notices->offer(NoticeKind::cancelledByShortcut, NoticePolicy::cancelledByShortcut);
}

void DictationController::startPressedWhileStopping()
{
    if (!m_pressWhileStopping)
        return;
    const PressWhileStopping press = *m_pressWhileStopping;
    // Cleared before the replay: while it is set, cancelReply() and the offers above treat a press
    // as still waiting.
    m_pressWhileStopping.reset();
    apply(m_hands.pushToTalk(ShortcutPhase::down, press.pressedAt));
    if (state() != State::listening) {
        // No start adopted the stream armed at the press.
        m_ports.audio->dropArmed();
        return;
    }
    // Three cases: a recorded release is replayed with its own time and held length; a key found
    // up without one is released as of now; a key still down gets no release, and the hold goes
    // on.
    if (press.releasedAt)
        apply(m_hands.pushToTalk(ShortcutPhase::up, *press.releasedAt, press.heldFor));
    else if (!m_ports.isKeyHeld())
        apply(m_hands.pushToTalk(ShortcutPhase::up, m_ports.now()));
}

void DictationController::forgetPressWhileStopping()
{
    if (!m_pressWhileStopping)
        return;
    m_pressWhileStopping.reset();
    m_ports.audio->dropArmed();
}

void DictationController::checkRecordingLimits()
{
    const auto action = m_limits.check(m_ports.now());
    if (!action)
        return;
    switch (*action) {
    case RecordingLimitAction::noAudio:
        abortListening(NoticeKind::noAudio, CancelFrame::send, nullptr);
        break;
    case RecordingLimitAction::micMuted:
        abortListening(NoticeKind::micMuted, CancelFrame::send, nullptr);
        break;
    case RecordingLimitAction::openTimeout:
        abortListening(NoticeKind::micTimeout, CancelFrame::send, nullptr);
        break;
    // The only limit action that leaves the dictation running.
    case RecordingLimitAction::warn:
        play(UISound::warning);
        show(m_hands.isLocked() ? IndicatorState::listeningLockedWarning()
                                : IndicatorState::warning(NoticeKind::timeLeft));
        break;
    case RecordingLimitAction::stop:
        // Set before the stop, because deliver() reads it later to tell the user that the limit
        // ended the recording.
        m_stoppedAtLimit = true;
        finishListening();
        break;
    }
}

} // namespace zorvi
