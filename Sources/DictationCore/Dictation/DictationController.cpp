/*
 * Runs one dictation at a time as a state machine fed by `handle`: idle, listening, stopping while
 * the capture drains, then processing until a result or a timeout. Audio chunks go both to
 * `m_recording` and to the service, so a dictation that is cancelled or refused can still be kept.
 * What happens during the stop decides its end: a plain stop sends the stop frame and moves on to
 * processing, while a cancel or a refusal returns to idle. The regular `tick` signal drives the
 * time limits of each state.
 */
#include "Dictation/DictationController.h"

#include "Audio/MuteControllerPort.h"
#include "Audio/SoundPlayerPort.h"
#include "Dictation/CancelRecovery.h"
#include "Dictation/ClipboardReplacer.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "Indicator/IndicatorPort.h"
#include "Indicator/IndicatorState.h"
#include "Notices/NoticePort.h"
#include "Output/ContextCapturePort.h"
#include "Output/PendingContext.h"
#include "Ports/AppMetric.h"
#include "Ports/AudioPort.h"
#include "Ports/CorrectionWatchPort.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/HistoryPort.h"
#include "Ports/MetricsPort.h"
#include "Ports/MicrophoneManagerPort.h"
#include "Ports/NetworkPort.h"
#include "Ports/ReplacerPort.h"
#include "Ports/ServerPort.h"
#include "Service/ProtocolCodec.h"
#include "StandIns/NoAudioEncoder.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <exception>
#include <system_error>

namespace zorvi {

namespace {

using Signal = ControllerEvent::Signal;

// "domain code" of a capture that failed to start.
std::string describeStartFailure(std::exception_ptr failure)
{
    // Rethrowing gives access to the type behind the pointer. `system_error` derives from
    // `std::exception`, so it has to be caught first or its category and value would be lost; the
    // other cases use 0 as their code.
    try {
        std::rethrow_exception(failure);
    } catch (const std::system_error& error) {
        return std::string(error.code().category().name()) + " " + std::to_string(error.code().value());
    } catch (const std::exception& error) {
        return std::string(error.what()) + " 0";
    } catch (...) {
        return "unknown 0";
    }
}

} // namespace

DictationController::DictationController(Collaborators collaborators)
    : m_ports(std::move(collaborators))
{
    // The replacer and the history may be left out by the caller. Filling them in here lets the
    // rest of the class use both without a null check.
    if (!m_ports.replacer)
        m_ports.replacer = std::make_shared<ClipboardReplacer>(m_ports.inserter);
    if (!m_ports.history) {
        // Without a history the dictations are kept in memory, or not at all when storage is off.
        auto queue = std::make_shared<InlineHistoryQueue>();
        m_ports.history = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
            .backend = std::make_shared<InMemoryHistoryBackend>(),
            .mode =
                [never = m_ports.localStorageNever] {
                    return std::optional(never() ? LocalStorageMode::never : LocalStorageMode::store);
                },
            .now = m_ports.now.get(),
            .newId = m_ports.newId.get(),
            .encoder = std::make_shared<NoAudioEncoder>(),
            .io = queue,
            .encodeQueue = queue,
        });
    }
    // Made after the fallback above, because it takes its own copy of the history pointer.
    m_cancels = std::make_unique<CancelRecovery>(
        m_ports.history, m_ports.notices, m_ports.indicator, m_ports.localStorageNever);
    m_ports.microphones->setOnInUseDisconnected(m_guard.weakly([this] { handle(Signal::micDisconnected); }));
}

// `CancelRecovery` is a complete type here, which a `unique_ptr` needs to delete it.
DictationController::~DictationController() = default;

// The four stopping phases differ in how the stop will end; outside, they read as one state.
DictationController::State DictationController::stateOf(Phase phase)
{
    switch (phase) {
    case Phase::idle:
        return State::idle;
    case Phase::listening:
        return State::listening;
    case Phase::stopping:
    case Phase::stoppingCancelled:
    case Phase::stoppingRefused:
    case Phase::stoppingCancelledRefused:
        return State::stopping;
    case Phase::processing:
        return State::processing;
    }
    return State::idle;
}

DictationController::State DictationController::state() const
{
    return stateOf(m_phase);
}

// Reports only a change of the visible state: going from `stopping` to `stoppingRefused` changes
// the phase but calls no listener. The phase is stored first, so a listener that asks for the
// state gets the new one.
void DictationController::setPhase(Phase phase)
{
    const State before = state();
    m_phase = phase;
    if (state() != before && m_onStateChange)
        m_onStateChange(state());
}

void DictationController::show(const IndicatorState& state)
{
    m_ports.indicator->show(state);
}

void DictationController::showNotice(const Notice& notice)
{
    show(IndicatorState::notice(notice));
}

// The time is stamped so that `onProcessing` can bring the processing indicator back once the
// notice has been up for `stillWritingHold`.
void DictationController::showStillWriting()
{
    m_stillWritingSince = m_ports.now();
    showNotice(NoticeKind::stillWriting);
}

// True means that a running transform blocks the start and the user has been told; the caller then
// starts nothing.
bool DictationController::transformCheck()
{
    if (!m_ports.transformRunning())
        return false;
    showNotice(NoticeKind::transformRunning);
    return true;
}

void DictationController::play(UISound sound)
{
    m_ports.sounds->play(sound);
}

void DictationController::sendStart()
{
    m_ports.server->send(
        bytesOf(ProtocolCodec::start(m_currentId, m_context, m_textContext, "gulf", "dictation", currentTimeZoneId())));
}

void DictationController::sendStop()
{
    m_ports.server->send(bytesOf(ProtocolCodec::stop(m_currentId)));
}

void DictationController::sendCancel()
{
    m_ports.server->send(bytesOf(ProtocolCodec::cancel(m_currentId)));
}

// Counted only when needed: a chunk arrives every 100 ms and must stay cheap.
std::size_t DictationController::recordedBytes() const
{
    std::size_t bytes = 0;
    for (const Bytes& chunk : m_recording)
        bytes += chunk.size();
    return bytes;
}

// Reads the current id, context and recording, so it has to run before any of them is cleared.
AppMetric DictationController::metric(std::string_view outcome) const
{
    AppMetric record;
    record.id = m_currentId;
    if (!m_context.appId.empty())
        record.appId = m_context.appId;
    record.audioMs = AppMetric::audioMilliseconds(recordedBytes());
    record.outcome = std::string(outcome);
    return record;
}

void DictationController::recordCancelled()
{
    m_ports.metrics->record(metric(AppMetric::Outcome::cancelled));
}

// Runs the action at once when idle and holds it while a cancelled stop drains. In any other
// state, such as listening or processing, the action is dropped.
void DictationController::runAfterCancel(std::function<void()> action)
{
    if (state() == State::idle)
        action();
    else if (cancelled(m_phase))
        m_afterCancelActions.push_back(std::move(action));
}

void DictationController::runAfterCancelActions()
{
    // The list is emptied before the loop, so an action that queues another one does not change
    // the vector being walked.
    auto actions = std::exchange(m_afterCancelActions, {});
    for (auto& action : actions)
        action();
}

// Routes each event by the present state; one that the state has no use for is dropped, not
// queued, such as a chunk that arrives while processing.
void DictationController::handle(const ControllerEvent& event)
{
    const TimePoint now = m_ports.now();
    if (const auto* audio = std::get_if<ControllerEvent::AudioChunk>(&event.value)) {
        if (state() == State::listening) {
            m_recording.push_back(audio->chunk);
            m_limits.noteChunk(audio->chunk, now);
            m_ports.server->sendAudio(audio->chunk);
        } else if (state() == State::stopping) {
            // What the capture still delivers while it drains belongs to the dictation, and the
            // stop frame is sent only after it. The limits are not fed any more, as the recording
            // has already ended.
            m_recording.push_back(audio->chunk);
            m_ports.server->sendAudio(audio->chunk);
        } else if (m_starting) {
            // Heard while the start looks at the target: it follows the start.
            m_recording.push_back(audio->chunk);
            m_limits.noteChunk(audio->chunk, now);
        }
    } else if (std::holds_alternative<ControllerEvent::AudioError>(event.value)) {
        if (state() == State::listening)
            endKeepingCapture(NoticeKind::micError);
    } else if (const auto* server = std::get_if<ControllerEvent::Server>(&event.value)) {
        // Before processing, a demand to update is the only server message that has an effect.
        const bool refusal = std::holds_alternative<ServerMessage::UpdateRequired>(server->message.value);
        if (state() == State::listening && refusal) {
            m_refusal = NoticeKind::updateRequired;
            refusedWhileListening();
        } else if (state() == State::stopping && refusal) {
            m_refusal = NoticeKind::updateRequired;
            // The capture is already stopping, so only the phase is marked; the end of the stop
            // acts on it once the audio is in. A cancel made earlier stays recorded in the
            // combined phase.
            setPhase(cancelled(m_phase) ? Phase::stoppingCancelledRefused : Phase::stoppingRefused);
        } else if (state() == State::processing && !m_pendingAuto && !m_delivering) {
            handleServer(server->message);
        }
    } else if (const auto* chip = std::get_if<ControllerEvent::ApplyChip>(&event.value)) {
        if (state() == State::idle)
            applyChip(chip->chip);
    } else if (const auto* finished = std::get_if<ControllerEvent::TransformFinished>(&event.value)) {
        if (state() == State::idle)
            finishRewrite(finished->id, finished->outcome);
        else if (state() == State::processing)
            finishAutoApply(finished->id, finished->outcome);
    } else if (const auto* released = std::get_if<ControllerEvent::KeyReleased>(&event.value)) {
        releaseTalkKey(now, released->heldFor);
    } else if (const auto* missed = std::get_if<ControllerEvent::PasteNotFetched>(&event.value)) {
        notFetched(*missed);
    } else if (const auto* signal = std::get_if<Signal>(&event.value)) {
        handleSignal(*signal);
    }
}

void DictationController::releaseTalkKey(TimePoint now, std::optional<Seconds> heldFor)
{
    if (state() == State::listening) {
        // A stop this release causes cuts the capture at the release itself, however late it is handled here.
        m_stopPoint = StopPoint::keyRelease;
        apply(m_hands.pushToTalk(ShortcutPhase::up, now, heldFor));
        // Put back at once, so that a stop with another cause, such as a tick, does not cut the
        // capture at a key release.
        m_stopPoint = StopPoint::now;
    } else if (state() == State::stopping && m_pressWhileStopping && !m_pressWhileStopping->releasedAt) {
        // Only the first release after the remembered press counts; a later one cannot change the
        // hold that was measured.
        m_pressWhileStopping->releasedAt = now;
        m_pressWhileStopping->heldFor = heldFor;
    }
}

void DictationController::handleSignal(Signal signal)
{
    const TimePoint now = m_ports.now();
    // A cancelled stop is left out, since no text will come of it: a talk key press is then
    // remembered for later instead of being answered with the still-writing notice.
    const bool writing
        = m_phase == Phase::stopping || m_phase == Phase::stoppingRefused || m_phase == Phase::processing;
    switch (signal) {
    case Signal::keyDown:
        if (state() == State::idle) {
            if (!transformCheck())
                apply(m_hands.pushToTalk(ShortcutPhase::down, now));
        } else if (state() == State::listening) {
            apply(m_hands.pushToTalk(ShortcutPhase::down, now));
        } else if (writing) {
            showStillWriting();
        } else if (!m_pressWhileStopping) {
            // Further presses during the same cancelled stop do not replace this one.
            m_pressWhileStopping = PressWhileStopping {now, std::nullopt, std::nullopt};
        }
        break;
    case Signal::keyUp:
        releaseTalkKey(now, std::nullopt);
        break;
    case Signal::otherKeyWhileHeld:
        break;
    case Signal::shortcutWhileHeld:
        // Only a shortcut soon after the start cancels the dictation; a later one leaves it
        // running.
        if (state() == State::listening && Seconds(now - m_startedAt) < HandsFreeTiming::shortcutCancelWindow)
            abortListening(std::nullopt, CancelFrame::send, m_guard.weakly([this] { offerCancelledByShortcut(); }));
        break;
    case Signal::handsFreeShortcut:
    case Signal::handsFreeStart:
        if (state() == State::idle) {
            if (!transformCheck())
                apply(signal == Signal::handsFreeShortcut ? m_hands.handsFreeShortcut(now) : m_hands.barClick(now));
        } else if (state() == State::listening) {
            // A start from the indicator is ignored while listening: `barClick` also serves the
            // stop, so it is not passed on here.
            if (signal == Signal::handsFreeShortcut)
                apply(m_hands.handsFreeShortcut(now));
        } else if (writing) {
            showStillWriting();
        }
        break;
    case Signal::handsFreeStop:
        if (state() == State::listening && m_hands.isLocked())
            apply(m_hands.barClick(now));
        break;
    case Signal::escape:
    case Signal::cancel: {
        const CancelledBy by = signal == Signal::escape ? CancelledBy::escape : CancelledBy::otherMeans;
        if (state() == State::listening)
            cancelListening(by);
        else if (state() == State::stopping)
            cancelWhileStopping(by);
        else if (state() == State::processing)
            cancelProcessing(by);
        break;
    }
    case Signal::undoCancel:
        if (state() == State::idle)
            undoCancel();
        break;
    case Signal::pressEnterGreat:
    case Signal::pressEnterDisable:
        if (state() == State::idle)
            answerPressEnter(signal == Signal::pressEnterGreat);
        break;
    case Signal::tick:
        if (state() == State::idle) {
            returnToChipsIfDue();
            showHeldCopiedNotice();
        } else if (state() == State::listening) {
            apply(m_hands.tick(now, m_ports.isKeyHeld));
            // The tick just applied may have ended the dictation, so the state is read again
            // before the limits are checked.
            if (state() == State::listening)
                checkRecordingLimits();
        } else if (state() == State::stopping) {
            onStopping();
        } else {
            onProcessing();
        }
        break;
    case Signal::chipsExpired:
        m_switchedAt.reset();
        break;
    case Signal::micDisconnected:
        if (state() == State::listening)
            endKeepingCapture(NoticeKind::micDisconnected);
        break;
    case Signal::insertAfterDisconnect:
        if (state() == State::idle)
            insertAfterDisconnect();
        break;
    case Signal::transformWhileWriting:
        if (writing)
            showStillWriting();
        break;
    }
}

// Checks permission, network, service and microphone in that order and ends at the first obstacle
// with its notice, before a session exists. Then the capture starts, the target is looked at, and
// the start frame goes out with what was found. The phase turns to listening only at the end.
void DictationController::beginListening(UISound sound)
{
    resetForNewDictation();
    if (const auto problem = m_ports.permissionProblem()) {
        showNotice(*problem);
        return;
    }
    if (!m_ports.network->isOnline()) {
        showNotice(NoticeKind::noInternet);
        return;
    }
    if (!m_ports.server->isReady()) {
        showNotice(m_ports.server->notReadyNotice());
        return;
    }
    const MicStart choice = m_ports.microphones->startChoice();
    if (const auto* none = std::get_if<MicStart::None>(&choice.value)) {
        showNotice(none->notice);
        return;
    }
    // With `None` ruled out the choice has to be `Open`; any other alternative would make
    // `std::get` throw.
    const bool chosenMissing = std::get<MicStart::Open>(choice.value).chosenMissing;
    beginSession();
    m_ports.muting->dictationStarted(m_ports.soundSettings());
    try {
        m_ports.audio->start();
    } catch (...) {
        // Pairs with `dictationStarted` above, so that a failed start does not leave the muting
        // waiting for an end.
        m_ports.muting->dictationEnded();
        m_ports.diagnose("mic start failed: " + describeStartFailure(std::current_exception()));
        showNotice(NoticeKind::micUnavailable);
        return;
    }
    // Only a capture that runs replaces the one kept from an earlier failure:
    // until then that notice's Insert action must still find its audio.
    m_disconnectedCapture.reset();
    m_ports.muting->recordingStarted();
    // The user hears and sees that we listen before the looks at the target,
    // which a busy application can hold up: the capture runs meanwhile.
    play(sound);
    showListening();
    // The phase is still idle during these looks, so this flag is what makes `handle` keep the
    // chunks that arrive meanwhile.
    m_starting = true;
    nameTarget();
    collectTextContext();
    m_starting = false;
    sendStart();
    // Chunks heard before the start frame were only stored; they go out now, in order and behind
    // the frame that names their dictation. Once the phase is listening, `handle` sends each chunk
    // as it comes.
    for (const Bytes& chunk : m_recording)
        m_ports.server->sendAudio(chunk);
    setPhase(Phase::listening);
    if (chosenMissing)
        m_ports.notices->offer(NoticeKind::selectedUnavailable, NoticePolicy::selectedUnavailable);
}

// Drops what is tied to the previous dictation. `beginListening` calls it before its checks, so
// even a start that is then refused ends the watching and the undo of the last text.
void DictationController::resetForNewDictation()
{
    m_ports.watcher->stopWatching();
    m_pendingEnter.reset();
    m_last.reset();
    m_pendingRewrite.reset();
    m_switchedAt.reset();
    m_undoResult.reset();
    m_ports.replacer->forget();
}

void DictationController::startSession()
{
    beginSession();
    nameTarget();
}

// Gives the session a new id and clears the state of the one before. It has to run before the
// capture starts: it empties `m_recording`, so a chunk that came earlier would be lost.
void DictationController::beginSession()
{
    // The text around the cursor is read on its own queue while the
    // application is named: the start waits for both.
    m_textContext.reset();
    m_pendingText = m_ports.context->begin();
    m_context = {};
    m_pendingAuto.reset();
    m_currentId = m_ports.newId();
    m_recording.clear();
    m_retried = false;
    m_retryOf.reset();
    m_historyOnly = false;
    m_stoppedAtLimit = false;
    m_cancelAfterStop.reset();
    m_discardCapture = false;
    m_startedAt = m_ports.now();
    m_limits = RecordingLimits(m_startedAt);
}

void DictationController::nameTarget()
{
    m_context = m_ports.frontmost->current();
}

// Waits for the reading that `beginSession` started and uses it up; with none pending, the context
// is empty.
void DictationController::collectTextContext()
{
    m_textContext = m_pendingText ? m_pendingText->wait() : std::nullopt;
    m_pendingText.reset();
}

void DictationController::showListening()
{
    if (m_hands.isLocked())
        show(m_limits.warned() ? IndicatorState::listeningLockedWarning() : IndicatorState::listeningLocked());
    else
        show(IndicatorState::listening());
}

void DictationController::finishListening()
{
    const TimePoint now = m_ports.now();
    // No chunk at all in 5 s counts as a microphone that delivers nothing: a stop after 6 s
    // without audio becomes a cancel with the timeout notice, while one after 4 s goes on as
    // usual.
    if (!m_limits.heardChunk() && Seconds(now - m_startedAt) >= Seconds(5)) {
        abortListening(NoticeKind::micTimeout, CancelFrame::send, nullptr);
        return;
    }
    m_hands.reset();
    forgetPressWhileStopping();
    m_cancelAfterStop.reset();
    m_releasedAt = now;
    // Measured up to this moment, so the time the capture takes to drain is not part of the
    // duration.
    m_recordedDuration = secondsBetween(m_startedAt, m_releasedAt);
    // The phase changes before `stopAudio`: should the capture call back at once,
    // `afterAudioStopped` would do nothing in any other state.
    setPhase(Phase::stopping);
    m_ports.muting->dictationEnded();
    play(UISound::stop);
    stopAudio(m_guard.weakly([this] { afterAudioStopped(); }), m_stopPoint);
    // While the audio drains and the service writes.
    m_ports.inserter->readAhead();
}

void DictationController::stopAudio(std::function<void()> continuation, StopPoint point)
{
    // Ties each finish to its own stop: the finish of stop 1 leaves the wait of stop 2 alone,
    // because 1 no longer equals the current serial.
    const int serial = ++m_stopSerial;
    // Shared by the copies of `finish` held by the capture and by the watchdog, so whichever comes
    // first runs the continuation and the other does nothing.
    auto ran = std::make_shared<bool>(false);
    std::function<void()> finish
        = [this, alive = m_guard.token(), serial, ran, continuation = std::move(continuation)] {
              if (*ran)
                  return;
              *ran = true;
              if (alive.alive() && m_stopSerial == serial)
                  m_stopWaiting.reset();
              // This runs even when the controller is gone, so the continuation has to guard
              // itself, as the callers do with `m_guard.weakly`.
              continuation();
          };
    // Stored before the capture is asked to stop, so that a callback arriving at once finds its
    // wait and clears it.
    m_stopWaiting = StopWaiting {m_ports.now(), finish};
    if (point == StopPoint::keyRelease)
        m_ports.audio->stopAtRelease(finish);
    else
        m_ports.audio->stop(finish);
}

// Watchdog of the stop, run at each tick: when the capture has not reported its end within
// `stopWatchdog`, the stop goes on with the audio received so far.
void DictationController::onStopping()
{
    if (!m_stopWaiting || Seconds(m_ports.now() - m_stopWaiting->since) < stopWatchdog)
        return;
    m_ports.diagnose("audio stop timed out");
    // A copy: running it clears the stored one.
    const auto finish = m_stopWaiting->finish;
    finish();
}

// Chooses the end of a stop by what came in while the capture drained. A discard goes before a
// refusal, and a refusal before a cancel; only with none of them does the service get the stop
// frame and the wait for its reply begin.
void DictationController::afterAudioStopped()
{
    if (state() != State::stopping)
        return;
    if (m_discardCapture) {
        endAbort(std::nullopt, CancelFrame::send, nullptr);
    } else if (refused(m_phase)) {
        endRefused();
    } else if (!m_cancelAfterStop) {
        m_processingSince = m_ports.now();
        m_stillWritingSince.reset();
        sendStop();
        show(IndicatorState::processing());
        setPhase(Phase::processing);
    } else {
        const CancelAfterStop cancel = *m_cancelAfterStop;
        m_cancelAfterStop.reset();
        endAbort(std::nullopt, CancelFrame::send, m_guard.weakly([this, cancel] {
            m_cancels->userCancelled(m_recording, cancel.duration, cancel.by, m_context, m_retryOf, cancelReply());
        }));
    }
}

void DictationController::onProcessing()
{
    // Neither timeout may end a dictation whose text is being delivered at this moment.
    if (m_delivering)
        return;
    const TimePoint now = m_ports.now();
    if (m_stillWritingSince && Seconds(now - *m_stillWritingSince) >= stillWritingHold) {
        m_stillWritingSince.reset();
        show(IndicatorState::processing());
    }
    if (m_pendingAuto) {
        // While an automatic transform is pending only its own timeout counts; the wait for the
        // service is not judged any more.
        if (Seconds(now - m_pendingAuto->since) >= autoApplyTimeout)
            finishAutoApply(m_pendingAuto->id, TransformTimedOut {});
        return;
    }
    // An overdue reply is handled as if the service had sent an error, so it takes the same path
    // as a reported failure. The recorded bytes count along with the waiting time in judging it.
    if (RecordingLimits::processingOverdue(recordedBytes(), Seconds(now - m_processingSince)))
        handleServer(ServerMessage {ServerMessage::Error {m_currentId, "stt_timeout", "No reply in time."}});
}

// Ends a running capture as a cancel. The phase changes at once, but the notice, the cancel frame
// and `then` wait for `endAbort`, after the audio has drained.
void DictationController::abortListening(std::optional<Notice> notice, CancelFrame frame, std::function<void()> then)
{
    m_hands.reset();
    forgetPressWhileStopping();
    setPhase(Phase::stoppingCancelled);
    m_ports.muting->dictationEnded();
    stopAudio(m_guard.weakly(
        [this, notice = std::move(notice), frame, then = std::move(then)] { endAbort(notice, frame, then); }));
}

void DictationController::endAbort(
    const std::optional<Notice>& notice, CancelFrame frame, const std::function<void()>& then)
{
    if (state() != State::stopping)
        return;
    // Read now, because the change to idle below loses it.
    const bool refusedMeanwhile = refused(m_phase);
    if (frame == CancelFrame::send) {
        sendCancel();
        recordCancelled();
    }
    if (notice)
        showNotice(*notice);
    else
        show(IndicatorState::hidden());
    setPhase(Phase::idle);
    if (m_discardCapture) {
        m_discardCapture = false;
        m_recording.clear();
    } else if (then) {
        // Runs once the indicator has been set and the phase is idle, so a notice it shows is not
        // hidden again by this method.
        then();
    }
    // An update demanded during the cancel still has to reach the user, and a
    // press seen meanwhile must not start a dictation the service refuses.
    if (refusedMeanwhile) {
        showNotice(m_refusal);
        forgetPressWhileStopping();
    }
    runAfterCancelActions();
    startPressedWhileStopping();
}

// Ends the recording when the service refuses it midway. The capture still drains first, so that
// its last chunks are in `m_recording` when `endRefused` deals with it.
void DictationController::refusedWhileListening()
{
    m_recordedDuration = secondsBetween(m_startedAt, m_ports.now());
    m_hands.reset();
    forgetPressWhileStopping();
    setPhase(Phase::stopping);
    m_ports.muting->dictationEnded();
    stopAudio(m_guard.weakly([this] {
        if (state() == State::stopping)
            endRefused();
    }));
}

// The cancel frame and the metric come first because both need `m_currentId`, and the metric also
// counts the recording; after them the id is cleared.
void DictationController::endRefused()
{
    sendCancel();
    show(m_discardCapture ? IndicatorState::hidden() : IndicatorState::notice(m_refusal));
    m_ports.metrics->record(metric(AppMetric::Outcome::updateRequired));
    m_currentId.clear();
    if (m_discardCapture)
        m_recording.clear();
    else
        keepFailedRecording();
    m_cancelAfterStop.reset();
    // Cleared only now, since the choice of indicator and the fate of the recording above both
    // depend on it.
    m_discardCapture = false;
    // A press seen during the refusal is not replayed.
    forgetPressWhileStopping();
    setPhase(Phase::idle);
    // A cancel made before the refusal may have left actions waiting, so they run at this end too.
    runAfterCancelActions();
}

} // namespace zorvi
