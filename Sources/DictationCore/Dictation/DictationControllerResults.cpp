/*
 * Takes a service reply to its end. handleServer() sorts the messages, handleResult() saves the
 * text and then either stops at the history, starts an automatic transform or calls deliver(),
 * which inserts or copies the text and returns to idle. Transform outcomes come back under a
 * request id and count only while that id is still pending. m_last describes the inserted text
 * that result chips may still change, so deliver() clears it whenever there is no such text.
 * Failed transcriptions are resent once before they are reported.
 */
#include "Dictation/Delivering.h"
#include "Dictation/DictationController.h"

#include "Audio/SoundPlayerPort.h"
#include "Indicator/IndicatorState.h"
#include "Notices/NoticePort.h"
#include "Output/PasteKeys.h"
#include "Ports/AppMetric.h"
#include "Ports/CorrectionWatchPort.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/HistoryPort.h"
#include "Ports/InserterPort.h"
#include "Ports/MetricsPort.h"
#include "Ports/ReplacerPort.h"
#include "Ports/ServerPort.h"
#include "Ports/SpokenEnterSettingsPort.h"
#include "Ports/UsagePort.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"
#include "Transform/TransformLimits.h"
#include "Transform/TransformPort.h"
#include "Transform/TransformRequest.h"

#include <cmath>
#include <utility>

namespace zorvi {

namespace {

bool isBlank(const std::string& text)
{
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

// The transformed text when it has something besides white space.
std::optional<std::string> usableText(const TransformOutcome& outcome)
{
    const auto* transformed = std::get_if<Transformed>(&outcome);
    if (!transformed || isBlank(transformed->text))
        return std::nullopt;
    return transformed->text;
}

// A transformed text of only white space counts as a busy service.
Notice failureNoticeOf(const TransformOutcome& outcome)
{
    return failureNotice(outcome).value_or(NoticeKind::transformServersBusy);
}

} // namespace

std::vector<std::string> DictationController::snippetTexts(const std::vector<std::string>& cues) const
{
    return m_ports.snippetTexts(cues);
}

std::int64_t DictationController::durationMs() const
{
    // Rounds to the nearest millisecond, halves away from zero: 1.0625 seconds gives 1063.
    return std::llround(m_recordedDuration * 1000.0);
}

ResultChip DictationController::untransformed(const PendingResult& result)
{
    // The service's style rewrite is in effect, so "as spoken" must remain a change.
    if (result.text != result.asSpoken)
        return ResultChip::style(result.style.style);
    return ResultChip::asSpoken();
}

// A message that is none of these three kinds is passed over without a change of state.
void DictationController::handleServer(const ServerMessage& message)
{
    if (const auto* result = std::get_if<ServerMessage::Result>(&message.value)) {
        handleResult(*result);
    } else if (const auto* error = std::get_if<ServerMessage::Error>(&message.value)) {
        handleError(*error);
    } else if (std::holds_alternative<ServerMessage::UpdateRequired>(message.value)) {
        keepFailedRecording();
        showNotice(NoticeKind::updateRequired);
        m_ports.metrics->record(metric(AppMetric::Outcome::updateRequired));
        setPhase(Phase::idle);
    }
}

void DictationController::handleResult(const ServerMessage::Result& result)
{
    // Replies to a cancelled or resent dictation carry an older id and must not be delivered.
    if (result.id != m_currentId)
        return;
    // Practice ends here: no history entry, no spoken Enter, no transform and no metric.
    if (m_context.practice) {
        // The service's copy of a practice dictation is not kept.
        if (result.details.historyId)
            m_ports.history->deleteServerCopy(*result.details.historyId);
        deliverPractice(result.text, result.insert);
        return;
    }

    std::string text = result.text;
    std::optional<SpokenEnter::Match> enter;
    // On a match the text goes on without the spoken command, and the match travels separately in
    // the pending result. The text can be blank from here on when only the command was said.
    if (m_ports.spokenEnter->isOn()) {
        enter = SpokenEnter::find(text);
        if (enter)
            text = enter->text;
    }

    // Saved before any transform or insertion, so the words are in the history even if the
    // delivery fails. A blank text gets no entry, and entryId stays unset.
    std::optional<std::string> entryId;
    if (!isBlank(text)) {
        const DeliveredDictation delivered {
            text, result.style.asSpoken, result.details, m_recording, durationMs(), m_context, m_retryOf};
        entryId = m_ports.history->saveDelivered(delivered);
        if (m_ports.usage)
            m_ports.usage->noteUsage(delivered);
    }

    // Set by resendFromHistory(): the user wanted the entry, not an insertion. The flag is cleared
    // here so that the next dictation is inserted as usual.
    if (m_historyOnly) {
        m_historyOnly = false;
        m_last.reset();
        show(IndicatorState::hidden());
        AppMetric record = metric(AppMetric::Outcome::history);
        record.quality = result.quality;
        record.words = BidiText::wordCount(text);
        m_ports.metrics->record(record);
        setPhase(Phase::idle);
        return;
    }

    // Without a separate spoken version, the text itself serves as one. Both then compare equal,
    // and untransformed() gives the as-spoken chip.
    const PendingResult pending {result.id, text, result.style.asSpoken.value_or(text), result.quality, result.insert,
        result.snippets, result.style, enter, entryId};
    if (const auto transform = autoApplyTransform(pending)) {
        // A text of exactly maxWords is still transformed; one word more is delivered as it is,
        // with a notice.
        if (BidiText::wordCount(text) <= TransformLimits::maxWords)
            startAutoApply(*transform, pending);
        else
            deliver(pending, text, untransformed(pending), NoticeKind::transformTooLong, std::nullopt, Metric::record);
        return;
    }
    deliver(pending, text, untransformed(pending), std::nullopt, std::nullopt, Metric::record);
}

void DictationController::handleError(const ServerMessage::Error& error)
{
    if (error.id != m_currentId)
        return;
    const bool transcriptionFailed
        = error.code == "stt_failed" || error.code == "stt_timeout" || error.code == "stt_unavailable";
    // One automatic second attempt. resend() leaves m_retried set, so a second failure falls
    // through to the code below and is reported.
    if (transcriptionFailed && !m_retried) {
        m_retried = true;
        resend();
        return;
    }
    // Silence is not a failure worth retrying: the recording is not saved as failed.
    if (error.code == "no_speech") {
        showNotice(NoticeKind::didntCatch);
        m_ports.metrics->record(metric(AppMetric::Outcome::noSpeech));
        setPhase(Phase::idle);
        return;
    }
    // Saved before the notice, so the recording can be found by a retry as soon as the user reads
    // about the failure.
    keepFailedRecording();
    if (!transcriptionFailed)
        showNotice(Notice::server(error.message));
    else if (error.code == "stt_unavailable")
        showNotice(NoticeKind::transcriptionUnavailable);
    else
        showNotice(NoticeKind::couldntTranscribe);
    AppMetric record = metric(AppMetric::Outcome::error);
    record.errorCode = error.code;
    m_ports.metrics->record(record);
    setPhase(Phase::idle);
}

void DictationController::keepFailedRecording()
{
    if (!m_context.practice && !m_recording.empty())
        m_ports.history->saveFailed(SavedRecording {m_recording, durationMs(), m_context, m_retryOf});
}

// Sends the whole recording as a new session: start, the chunks in the order they were captured,
// then stop. The new id makes late replies to the earlier attempt fail the id check. m_recording
// is only read, so it can still be kept or sent again afterwards.
void DictationController::resend()
{
    m_stillWritingSince.reset();
    m_currentId = m_ports.newId();
    sendStart();
    for (const Bytes& chunk : m_recording)
        m_ports.server->sendAudio(chunk);
    sendStop();
    m_processingSince = m_ports.now();
    show(IndicatorState::processing());
    setPhase(Phase::processing);
}

void DictationController::deliverPractice(const std::string& text, InsertMode insert)
{
    const Delivering delivering(m_delivering);
    bool landed = false;
    // Where the practice target is no longer in front, the text is simply dropped, without a copy
    // or a notice.
    if (!m_ports.frontmost->stillShows(m_context)) {
        show(IndicatorState::hidden());
    } else if (!isBlank(text) && m_ports.inserter->insert(text, insert) == InsertOutcome::inserted) {
        play(UISound::paste);
        show(IndicatorState::done(false));
        landed = true;
    } else {
        show(IndicatorState::hidden());
    }
    // Must come before the call below, because paste() does nothing unless the state is idle.
    setPhase(Phase::idle);
    pasteAskedMeanwhile(landed);
}

std::optional<std::string> DictationController::autoApplyTransform(const PendingResult& result) const
{
    // A dictation that ends in a spoken Enter is never transformed automatically.
    if (!m_ports.transformer || result.enter)
        return std::nullopt;
    auto transform = m_ports.autoApply();
    if (!transform || transform->empty() || isBlank(result.text))
        return std::nullopt;
    // The gap runs from the start of the last automatic transform, not from its end, and the first
    // one has no gap to wait for.
    if (m_lastAutoApplyAt && Seconds(m_ports.now() - *m_lastAutoApplyAt) < autoApplyGap)
        return std::nullopt;
    return transform;
}

void DictationController::startAutoApply(const std::string& transform, const PendingResult& result)
{
    const std::string requestId = m_ports.newId();
    const TimePoint now = m_ports.now();
    m_lastAutoApplyAt = now;
    // Stored before the request goes out, so that an outcome finds its match however soon it
    // arrives. The phase stays at processing, and a cancel in this time still finds the reply
    // here.
    m_pendingAuto = PendingAuto {requestId, transform, now, result};
    m_stillWritingSince.reset();
    show(IndicatorState::processing());
    // Without a transform port the wait ends at the time-out.
    requestTransform(TransformRequest {requestId, result.text, transform, m_context, snippetTexts(result.snippets)});
}

void DictationController::requestTransform(const TransformRequest& request)
{
    if (!m_ports.transformer)
        return;
    // The id is copied into the callback, because the request may be gone when the outcome
    // arrives.
    m_ports.transformer->transform(request, m_guard.weakly([this, id = request.id](TransformOutcome outcome) {
        handle(ControllerEvent::TransformFinished {id, std::move(outcome)});
    }));
}

void DictationController::finishAutoApply(const std::string& id, const TransformOutcome& outcome)
{
    // An outcome whose wait was cancelled or replaced is ignored, so a text cannot be delivered
    // twice.
    if (!m_pendingAuto || m_pendingAuto->id != id)
        return;
    // Moved to a local because deliver() is given references into it after the member is cleared.
    const PendingAuto pending = std::move(*m_pendingAuto);
    m_pendingAuto.reset();
    const PendingResult& result = pending.result;
    if (const auto text = usableText(outcome)) {
        const TransformChange change {
            result.text, *text, pending.transform, *text, true, snippetTexts(result.snippets), result.entryId};
        deliver(result, *text, ResultChip::transform(pending.transform), std::nullopt, change, Metric::record);
        return;
    }
    // A failed transform costs only the transform: the text is still delivered as the service sent
    // it, with a notice of the failure.
    deliver(result, result.text, untransformed(result), failureNoticeOf(outcome), std::nullopt, Metric::record);
}

void DictationController::notFetched(const ControllerEvent::PasteNotFetched& missed)
{
    // Nothing may look for it in the field later: it is not there.
    if (m_last && m_last->shown == missed.text)
        m_last.reset();
    // Where the user copied something since, theirs stays and no copy is
    // claimed: the dictation is kept in the history for Paste last transcript.
    if (!missed.onClipboard)
        return;
    // Keys that would paste the user's own newer selection are not named.
    const Notice notice = missed.keysPasteOther ? Notice(NoticeKind::copiedPasteLast) : copiedNotice();
    // A dictation under way keeps its indicator.
    if (state() == State::idle)
        showNotice(notice);
    else
        m_heldNotice = HeldNotice {missed.text, notice};
}

void DictationController::showHeldCopiedNotice()
{
    // The dictation that ran meanwhile may have put its own text on the
    // clipboard, or its paste may have put this one back.
    if (auto held = std::exchange(m_heldNotice, std::nullopt); held && m_ports.inserter->clipboardHolds(held->text))
        showNotice(held->notice);
}

Notice DictationController::copiedNotice() const
{
    // Keys named for a program nobody named would be another's, at best.
    if (!m_ports.inserter->targetNamed())
        return Notice(NoticeKind::copiedPasteLast);
    const auto keys = m_ports.inserter->pasteKeys();
    return Notice::copiedPressKeys(keys ? std::string(PasteKeys::name(*keys)) : std::string());
}

// Ends each non-practice dictation that has a text to place. The window check comes first, then
// the insertion, and the outcome decides the notice, the chips and the metric. `shown` is the
// version to insert and `applied` the chip that names it, while result keeps the spoken words for
// later rewrites. Metric::skip is for an undone cancel, which is already counted.
void DictationController::deliver(const PendingResult& result, const std::string& shown, const ResultChip& applied,
    const std::optional<Notice>& failure, const std::optional<TransformChange>& change, Metric counting)
{
    // Taken before the insertion, so a slow target does not add to the time from release to
    // result.
    const std::int64_t totalMs = AppMetric::roundedMilliseconds(m_releasedAt, m_ports.now());
    const Delivering delivering(m_delivering);
    Outcome outcome = Outcome::inserted;
    // Read only when the outcome is an error. A password field uses this value, and an open menu
    // replaces it.
    std::string_view errorCode = AppMetric::secureFieldCode;
    bool limitShown = false;

    // Catches a switch made before the insertion; one made during it comes back as windowChanged.
    const bool switched = !m_ports.frontmost->stillShows(m_context);
    // A delivery that copies its own text, or shows its own notice, ends the
    // held notice of an earlier paste never fetched: it would no longer be
    // true, or would cover this one's. A paste puts back what it replaced:
    // whether the held text is on the clipboard is asked once it is over.
    const auto dropHeldNotice = [this] { m_heldNotice.reset(); };
    // With no text left, a spoken Enter is dropped too if the window has changed, since Return
    // would go to the wrong one.
    if (isBlank(shown) && (switched || !result.enter)) {
        // Nothing to deliver: the clipboard, the chips and the metrics log are left alone.
        outcome = Outcome::nothing;
        m_last.reset();
        show(IndicatorState::hidden());
    } else if (switched) {
        // The user switched applications or windows: the text must not go into the wrong one.
        outcome = Outcome::copied;
        m_last.reset();
        dropHeldNotice();
        m_ports.inserter->copyToClipboard(shown);
        showNotice(NoticeKind::copiedAppChanged);
    } else if (isBlank(shown) && result.enter) {
        // Only the command was spoken. Nothing is inserted, but the outcome stays inserted, so the
        // dictation is still counted.
        m_last.reset();
        afterSpokenEnter(*result.enter);
    } else {
        switch (m_ports.inserter->insert(shown, result.insert, result.snippets)) {
        case InsertOutcome::secureField:
            dropHeldNotice();
            outcome = Outcome::error;
            m_last.reset();
            showNotice(NoticeKind::passwordField);
            break;
        case InsertOutcome::failed:
            outcome = Outcome::copied;
            m_last.reset();
            dropHeldNotice();
            m_ports.inserter->copyToClipboard(shown);
            showNotice(copiedNotice());
            break;
        case InsertOutcome::windowChanged:
            // The user moved on while the paste waited: as a switch seen before it.
            outcome = Outcome::copied;
            m_last.reset();
            dropHeldNotice();
            m_ports.inserter->copyToClipboard(shown);
            showNotice(NoticeKind::copiedAppChanged);
            break;
        case InsertOutcome::menuOpen:
            // The keys would have gone to the menu. The transcript is kept in
            // the history for Paste last transcript, never over the clipboard.
            dropHeldNotice();
            outcome = Outcome::error;
            errorCode = AppMetric::menuOpenCode;
            m_last.reset();
            showNotice(NoticeKind::menuOpen);
            break;
        case InsertOutcome::inserted:
            play(UISound::paste);
            // After a spoken Enter there is no text to offer chips for: the break skips
            // remembering and watching it. A limit notice is still due then and is handled after
            // the switch.
            if (result.enter) {
                m_last.reset();
                afterSpokenEnter(*result.enter);
                break;
            }
            // Keeps the spoken words beside the shown text, since they are the source of each
            // later rewrite.
            m_last = LastDictation {
                result.id, result.asSpoken, shown, applied, result.snippets, m_context, result.entryId};
            m_ports.replacer->remember(shown);
            // One message wins, in this order: recording limit, failed transform, style problems,
            // then plain chips. A dictation stopped at the limit whose transform also failed shows
            // only the limit notice.
            if (m_stoppedAtLimit) {
                showNotice(NoticeKind::limitReachedRecover);
                limitShown = true;
            } else if (failure) {
                showNotice(*failure);
            } else if (result.style.guardOk == false) {
                showNotice(NoticeKind::styleKept);
            } else if (result.style.styleFailed) {
                showNotice(NoticeKind::styleNotApplied);
            } else {
                show(IndicatorState::resultChips(applied, ChipPhase::ready()));
            }
            // Corrections are watched only when the field holds exactly the spoken words; a
            // rewritten text would be compared with something the user never said.
            if (applied.isAsSpoken() && shown == result.asSpoken)
                m_ports.watcher->watch(shown, m_context);
            if (change)
                m_ports.onTransformed(*change);
            break;
        }
    }

    // A copied text counts as well: the user has the transformed version, even if only on the
    // clipboard.
    if (applied.transformId() && (outcome == Outcome::inserted || outcome == Outcome::copied))
        m_ports.history->noteTransformed(result.entryId, shown, applied.transformId());
    // Covers the outcomes that showed something else above. If the offer is not taken up, the
    // notice is shown directly.
    if (m_stoppedAtLimit && !limitShown) {
        if (!m_ports.notices->offer(NoticeKind::limitReachedRecover, NoticePolicy::always))
            showNotice(NoticeKind::limitReachedRecover);
    }
    if (counting == Metric::record && outcome != Outcome::nothing) {
        AppMetric record = metric(outcome == Outcome::inserted ? AppMetric::Outcome::inserted
                : outcome == Outcome::copied                   ? AppMetric::Outcome::copied
                                                               : AppMetric::Outcome::error);
        record.totalMs = totalMs;
        record.quality = result.quality;
        // An error is recorded with its code, an inserted or copied text with its number of words.
        if (outcome == Outcome::error)
            record.errorCode = std::string(errorCode);
        else
            record.words = BidiText::wordCount(shown);
        m_ports.metrics->record(record);
    }
    // Idle has to be set first: a paste asked for during the delivery is refused in any other
    // state.
    setPhase(Phase::idle);
    pasteAskedMeanwhile(outcome == Outcome::inserted);
}

// Switches the inserted text to another version. The spoken words are at hand and replace it at
// once, while a transform is requested first and completed in finishRewrite(). While one rewrite
// is pending, or if the chip is already applied, the call does nothing.
void DictationController::applyChip(const ResultChip& chip)
{
    if (m_pendingRewrite || !m_last || chip == m_last->applied)
        return;
    m_switchedAt.reset();
    if (chip.isAsSpoken()) {
        // Watching stops before the text is changed here, so that this change is not taken for a
        // correction by the user.
        m_ports.watcher->stopWatching();
        applyReplacement(m_last->asSpoken, chip);
        return;
    }
    if (!chip.transformId() || !m_ports.transformer)
        return;
    m_ports.watcher->stopWatching();
    const std::string requestId = m_ports.newId();
    m_pendingRewrite = PendingRewrite {requestId, chip};
    show(IndicatorState::resultChips(m_last->applied, ChipPhase::rewriting(chip)));
    // Starts from the spoken words, not from the text now shown, so versions do not pile up:
    // choosing B after A transforms the original, not A's result.
    requestTransform(TransformRequest {
        requestId, m_last->asSpoken, *chip.transformId(), m_last->context, snippetTexts(m_last->snippets)});
}

void DictationController::finishRewrite(const std::string& id, const TransformOutcome& outcome)
{
    if (!m_pendingRewrite || m_pendingRewrite->id != id)
        return;
    // Copied out before the reset, which destroys the pending rewrite that holds it.
    const ResultChip target = m_pendingRewrite->target;
    m_pendingRewrite.reset();
    // A later paste or delivery may have cleared the text this rewrite was meant for.
    if (!m_last)
        return;
    const auto text = usableText(outcome);
    // On failure the text in the field and its applied chip stay as they were, and another chip
    // can be chosen.
    if (!text) {
        showNotice(failureNoticeOf(outcome));
        return;
    }
    if (applyReplacement(*text, target) && target.transformId()) {
        m_ports.onTransformed(TransformChange {m_last->asSpoken, *text, *target.transformId(), *text, true,
            snippetTexts(m_last->snippets), m_last->entryId});
    }
}

// Returns true only if the new text took the old one's place and m_last now describes it;
// finishRewrite() reports the change only then.
bool DictationController::applyReplacement(const std::string& text, const ResultChip& target)
{
    const bool copied = m_ports.replacer->replaceLast(text) == ReplaceOutcome::copied;
    // Checked after the replacement: if a dictation is under way or m_last is gone by now, neither
    // the indicator nor the record may be touched.
    if (state() != State::idle || !m_last)
        return false;
    // The new version is only on the clipboard and the field still has the old one, so m_last and
    // the history entry stay unchanged.
    if (copied) {
        showNotice(NoticeKind::newVersionCopied);
        return false;
    }
    m_last->shown = text;
    m_last->applied = target;
    m_ports.history->noteTransformed(m_last->entryId, text, target.transformId().value_or(std::string()));
    // Starts the time for which the switched chips are shown; returnToChipsIfDue() ends it.
    m_switchedAt = m_ports.now();
    show(IndicatorState::resultChips(target, ChipPhase::switched()));
    return true;
}

void DictationController::returnToChipsIfDue()
{
    // Does nothing until switchedHold has fully passed, so it can be called repeatedly.
    if (!m_switchedAt || Seconds(m_ports.now() - *m_switchedAt) < switchedHold)
        return;
    m_switchedAt.reset();
    // A rewrite in progress keeps its own chips, and without m_last there are none to return to.
    if (!m_pendingRewrite && m_last)
        show(IndicatorState::resultChips(m_last->applied, ChipPhase::ready()));
}

} // namespace zorvi
