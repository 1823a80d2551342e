/*
 * Cancels dictations, brings cancelled or failed ones back, and pastes or copies the latest one.
 * There are two ways back to a text: a reply that had already arrived waits in m_undoResult and
 * goes straight to deliver(), while a saved recording goes through resendSaved(), which sets up a
 * fresh dictation and sends the audio again. Callers check that the server is ready before they
 * resend. A paste asked for while a capture is stopping is queued in m_afterCancelActions and runs
 * after the cancel.
 */
#include "Dictation/DictationController.h"

#include "Audio/SoundPlayerPort.h"
#include "Dictation/CancelRecovery.h"
#include "Dictation/Delivering.h"
#include "Indicator/IndicatorState.h"
#include "Output/ContextCapturePort.h"
#include "Output/PendingContext.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/HistoryPort.h"
#include "Ports/InserterPort.h"
#include "Ports/ReplacerPort.h"
#include "Ports/ServerPort.h"

#include <cmath>
#include <utility>

namespace zorvi {

CancelReply DictationController::cancelReply() const
{
    return m_pressWhileStopping.has_value() || !m_afterCancelActions.empty() ? CancelReply::quiet : CancelReply::shown;
}

void DictationController::cancelListening(CancelledBy by)
{
    // Measured before the abort and captured by value, so time spent until the callback runs does
    // not lengthen the recording.
    const double duration = secondsBetween(m_startedAt, m_ports.now());
    abortListening(std::nullopt, CancelFrame::send, m_guard.weakly([this, duration, by] {
        // A new dictation or a queued command follows at once: no notice may cover it.
        m_cancels->userCancelled(m_recording, duration, by, m_context, m_retryOf, cancelReply());
    }));
}

void DictationController::cancelWhileStopping(CancelledBy by)
{
    // A second cancel finds stoppingCancelled and returns here, so the first one's reason and
    // duration stand.
    if (m_phase != Phase::stopping)
        return;
    setPhase(Phase::stoppingCancelled);
    // The recording ended at the release, not at the cancel.
    m_cancelAfterStop = CancelAfterStop {by, secondsBetween(m_startedAt, m_releasedAt)};
}

void DictationController::cancelProcessing(CancelledBy by)
{
    // Without a pending transform the service still owes its reply: the session is cancelled and
    // the recording itself is handed over for undo.
    if (!m_pendingAuto) {
        dropProcessing();
        show(IndicatorState::hidden());
        m_cancels->userCancelled(m_recording, m_recordedDuration, by, m_context, m_retryOf, CancelReply::shown);
        return;
    }
    // The service has answered already: nothing to cancel there, and the reply is kept for undo.
    PendingResult result = std::move(m_pendingAuto->result);
    m_pendingAuto.reset();
    recordCancelled();
    m_currentId.clear();
    setPhase(Phase::idle);
    show(IndicatorState::hidden());
    m_undoResult = std::move(result);
    m_cancels->answerCancelled();
}

// Leaves the indicator and the recording to the caller: cancelProcessing() and pasteLast() may
// still keep the audio, while signedOut() clears it.
void DictationController::dropProcessing()
{
    m_pendingAuto.reset();
    sendCancel();
    recordCancelled();
    // A late reply to the dropped dictation no longer matches this id, so handleResult() and
    // handleError() ignore it.
    m_currentId.clear();
    setPhase(Phase::idle);
}

void DictationController::undoCancel()
{
    // A kept reply goes first: it needs neither the server nor a new transcription.
    if (m_undoResult) {
        const PendingResult result = std::move(*m_undoResult);
        m_undoResult.reset();
        resetForNewDictation();
        // The context stays the dictation's own: the text goes only where it was aimed.
        m_currentId = result.id;
        m_releasedAt = m_ports.now();
        // Left set, it would make deliver() show the recording limit notice.
        m_stoppedAtLimit = false;
        // The cancel already wrote this dictation's metric.
        deliver(result, result.text, untransformed(result), std::nullopt, std::nullopt, Metric::skip);
        return;
    }
    const auto target = m_cancels->undoTarget();
    if (!target)
        return;
    if (m_ports.server->isReady())
        resendSaved(*target, Attempt::first, std::nullopt);
    else
        showNotice(m_ports.server->notReadyNotice());
}

void DictationController::endKeepingCapture(const Notice& notice)
{
    // A practice capture is not kept, and the Insert action must not find an older one either.
    if (m_context.practice) {
        abortListening(
            NoticeKind::micUnavailable, CancelFrame::send, m_guard.weakly([this] { m_disconnectedCapture.reset(); }));
        return;
    }
    const double duration = secondsBetween(m_startedAt, m_ports.now());
    // The notice is captured by value because the callback can outlive the caller's reference.
    abortListening(std::nullopt, CancelFrame::send,
        m_guard.weakly([this, notice, duration] { keepDisconnectedCapture(notice, duration); }));
}

void DictationController::keepDisconnectedCapture(const Notice& notice, double duration)
{
    // A press during this abort is not replayed.
    forgetPressWhileStopping();
    if (m_recording.empty()) {
        showNotice(NoticeKind::micUnavailable);
        return;
    }
    showNotice(notice);
    std::optional<RetryTarget> target;
    // If keep() declines or the history has no entry for it, the target is built from the live
    // recording instead. A duration of 2.5 seconds becomes 2500 ms, which resendSaved() turns back
    // into 2.5.
    if (m_cancels->keep(m_recording, duration, m_context, m_retryOf))
        target = m_ports.history->recovery(*m_cancels->lastKept());
    // Held in memory for the Insert action even when the history may not store it.
    m_disconnectedCapture = target ? *target : RetryTarget {m_retryOf, m_recording, std::llround(duration * 1000.0)};
}

void DictationController::insertAfterDisconnect()
{
    if (!m_disconnectedCapture)
        return;
    // Checked before the capture is taken, so it stays available for another try once the server
    // is ready.
    if (!m_ports.server->isReady()) {
        showNotice(m_ports.server->notReadyNotice());
        return;
    }
    // Moved into a local because resendSaved() works from a reference and resets the dictation's
    // state before it reads the target.
    const RetryTarget capture = std::move(*m_disconnectedCapture);
    m_disconnectedCapture.reset();
    resendSaved(capture, Attempt::first, std::nullopt);
}

// The reset must come first, since the fields of the new dictation are filled in after it. With a
// context given, that one is used and no text around the cursor is collected; without one, the
// application now in front becomes the target.
void DictationController::resendSaved(
    const RetryTarget& target, Attempt attempt, const std::optional<AppContext>& context)
{
    resetForNewDictation();
    m_context = context ? *context : m_ports.frontmost->currentOutsidePractice();
    m_textContext.reset();
    if (!context) {
        if (const auto pending = m_ports.context->begin())
            m_textContext = pending->wait();
    }
    m_pendingText.reset();
    m_recording = target.recording;
    m_recordedDuration = static_cast<double>(target.durationMs) / 1000.0;
    m_stoppedAtLimit = false;
    // A retry counts as already retried, so handleError() reports a failed transcription at once.
    // A first attempt still gets one automatic resend.
    m_retried = attempt == Attempt::retry;
    m_retryOf = target.entryId;
    m_historyOnly = false;
    m_releasedAt = m_ports.now();
    resend();
}

void DictationController::retryLastRecording()
{
    if (state() != State::idle)
        return;
    const auto target = m_ports.history->latestFailed();
    if (!target)
        showNotice(NoticeKind::nothingToRetry);
    else if (m_ports.server->isReady())
        resendSaved(*target, Attempt::retry, std::nullopt);
    else
        showNotice(m_ports.server->notReadyNotice());
}

void DictationController::pasteLast()
{
    // Asked while a delivery's typing turns the event loop (a slow target):
    // pasting now would nest in it and could type its text twice.
    if (m_delivering) {
        m_pasteLastAsked = true;
        return;
    }
    // Read before anything is dropped or kept below, so the dictation interrupted by this call
    // cannot become the one that is pasted.
    const LatestDictation latest = m_ports.history->latest();
    if (state() == State::processing) {
        // Read before dropProcessing() clears it. A pending transform means handleResult() has
        // already saved the text, so the recording need not be kept as well.
        const bool autoPending = m_pendingAuto.has_value();
        dropProcessing();
        if (!autoPending)
            m_cancels->keep(m_recording, m_recordedDuration, m_context, m_retryOf);
    }
    // The paste has to wait for the capture to end. The queued action carries its own copy of the
    // entry chosen now.
    if (state() == State::stopping) {
        cancelWhileStopping(CancelledBy::otherMeans);
        m_afterCancelActions.push_back(m_guard.weakly([this, latest] { paste(latest); }));
        return;
    }
    paste(latest);
}

bool DictationController::canPasteLast() const
{
    return m_ports.history->canPasteLatest();
}

void DictationController::paste(const LatestDictation& latest)
{
    // Checked here as well because a queued paste runs later, when another dictation may have
    // started.
    if (state() != State::idle)
        return;
    // The latest entry may be a recording that still needs its text: it is sent again instead of
    // pasted.
    if (latest.retry) {
        if (m_ports.server->isReady())
            resendSaved(*latest.retry, Attempt::retry, std::nullopt);
        else
            showNotice(m_ports.server->notReadyNotice());
        return;
    }
    if (!latest.text) {
        showNotice(NoticeKind::nothingToPaste);
        return;
    }
    // The result chips and the replacer refer to the text inserted earlier. They are cleared
    // before the paste so that a later chip cannot rewrite that text as if it were still the last
    // one.
    m_last.reset();
    m_pendingRewrite.reset();
    m_switchedAt.reset();
    m_ports.replacer->forget();
    // Marks the paste as under way: a further request only sets m_pasteLastAsked and is settled at
    // the end.
    const Delivering delivering(m_delivering);
    const InsertOutcome outcome = m_ports.inserter->insert(*latest.text, InsertMode::paste);
    switch (outcome) {
    case InsertOutcome::inserted:
        play(UISound::paste);
        show(IndicatorState::done(false));
        break;
    case InsertOutcome::secureField:
        showNotice(NoticeKind::passwordField);
        break;
    // The clipboard is written only here and for a changed window; a password field or an open
    // menu leaves it alone.
    case InsertOutcome::failed:
        m_ports.inserter->copyToClipboard(*latest.text);
        showNotice(copiedNotice());
        break;
    case InsertOutcome::menuOpen:
        showNotice(NoticeKind::menuOpen);
        break;
    case InsertOutcome::windowChanged:
        m_ports.inserter->copyToClipboard(*latest.text);
        showNotice(NoticeKind::copiedAppChanged);
        break;
    }
    pasteAskedMeanwhile(outcome == InsertOutcome::inserted);
}

void DictationController::pasteAskedMeanwhile(bool landed)
{
    // The text the delivery typed is the latest one: pasted again only where it did not land.
    if (std::exchange(m_pasteLastAsked, false) && !landed)
        paste(m_ports.history->latest());
}

void DictationController::copyLast()
{
    if (state() == State::listening)
        return;
    if (const auto text = m_cancels->latestText()) {
        m_ports.inserter->copyToClipboard(*text);
        showNotice(NoticeKind::transcriptCopied);
    } else {
        showNotice(NoticeKind::nothingToPaste);
    }
}

void DictationController::resendFromHistory(const RetryTarget& target, const AppContext& context)
{
    if (state() != State::idle)
        return;
    if (!m_ports.server->isReady()) {
        showNotice(m_ports.server->notReadyNotice());
        return;
    }
    resendSaved(target, Attempt::first, context);
    // Must follow resendSaved(), which clears it. handleResult() then saves the text and ends
    // without inserting it.
    m_historyOnly = true;
}

void DictationController::signedOut()
{
    // Queued actions and the waiting press go before the abort, so nothing of the old account is
    // started by it.
    m_afterCancelActions.clear();
    forgetPressWhileStopping();
    m_disconnectedCapture.reset();
    m_pendingEnter.reset();
    m_undoResult.reset();
    m_cancels->forget();
    switch (state()) {
    case State::listening:
        m_discardCapture = true;
        abortListening(std::nullopt, CancelFrame::send, nullptr);
        break;
    case State::stopping:
        m_discardCapture = true;
        m_cancelAfterStop.reset();
        setPhase(cancelled(m_phase) ? Phase::stoppingCancelled : Phase::stopping);
        break;
    case State::processing:
        dropProcessing();
        show(IndicatorState::hidden());
        m_recording.clear();
        break;
    case State::idle:
        m_recording.clear();
        break;
    }
}

void DictationController::forgetAccount()
{
    resetForNewDictation();
}

void DictationController::forgetHistorySession()
{
    m_cancels->forget();
}

} // namespace zorvi
