/*
 * Runs a spoken editing command as a phase machine: `handle` passes an input to its `on` overload,
 * which drops it when the phase does not fit. A command normally moves from recording through
 * stopping and transcribing to rewriting, then waits in ready or failed for a choice in the
 * window. Slow work reports back through weakly held callbacks, checked against the phase and an
 * id or `m_generation`. Ending a command goes through `close`, which returns to idle and clears
 * the request ids and the proposal.
 */
#include "Command/CommandController.h"

#include "Service/ProtocolCodec.h"
#include "Text/Unicode.h"

#include <exception>
#include <utility>

namespace zorvi {

namespace {

// Every caller in the system sends this dialect.
constexpr std::string_view dialect = "gulf";
constexpr std::string_view purpose = "instruction";

bool isBlank(const std::string& text)
{
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

} // namespace

// Empty `newId` and `now` functions are replaced by the defaults here, so the rest of the class
// calls both without checking.
CommandController::CommandController(Collaborators collaborators)
    : m_audio(collaborators.audio)
    , m_server(collaborators.server)
    , m_indicator(collaborators.indicator)
    , m_rewriter(collaborators.rewriter)
    , m_selection(collaborators.selection)
    , m_preview(collaborators.preview)
    , m_inserter(collaborators.inserter)
    , m_frontmost(collaborators.frontmost)
    , m_replacer(collaborators.replacer)
    , m_transformer(std::move(collaborators.transformer))
    , m_lastDictation(collaborators.lastDictation)
    , m_lastDictationProtected(collaborators.lastDictationProtected)
    , m_onLastReplaced(collaborators.onLastReplaced)
    , m_newId(collaborators.newId ? std::move(collaborators.newId) : uuidGenerator())
    , m_now(collaborators.now ? std::move(collaborators.now) : systemNow())
    , m_isKeyHeld(collaborators.isKeyHeld)
{ }

void CommandController::handle(const CommandEvent& event)
{
    // Overload resolution picks the `on` for the held type, so an event type without an overload
    // does not compile.
    std::visit([this](const auto& input) { on(input); }, event.value);
}

void CommandController::signedOut()
{
    // Cancelling comes first because it needs the current phase and `m_commandId` to stop the
    // capture and tell the server. From idle it does nothing, so the fields that outlive a closed
    // command are cleared separately below.
    on(CommandEvent::Cancel {});
    m_target = {};
    m_targetProtected.clear();
    m_instruction.clear();
    m_lastTransform.reset();
}

void CommandController::on(const CommandEvent::AudioChunk& event)
{
    // Chunks may still arrive until the capture confirms its stop.
    if (m_phase == Phase::recording || m_phase == Phase::stopping)
        m_server->sendAudio(event.chunk);
}

void CommandController::on(const CommandEvent::Server& event)
{
    if (m_phase == Phase::recording || m_phase == Phase::stopping)
        earlyServerMessage(event.message);
    else if (m_phase == Phase::transcribing)
        transcript(event.message);
}

void CommandController::on(const CommandEvent::RewriteFinished& event)
{
    // The phase check drops an outcome that arrives after a cancel; the id check in
    // `rewriteOutcome` drops one that belongs to an earlier request.
    if (m_phase == Phase::rewriting)
        rewriteOutcome(event.id, event.outcome);
}

void CommandController::on(const CommandEvent::TransformFinished& event)
{
    if (m_phase == Phase::rewriting)
        transformOutcome(event.id, event.outcome);
}

void CommandController::on(const CommandEvent::Transform& event)
{
    if (m_phase == Phase::ready || m_phase == Phase::failed)
        runTransform(event.id);
}

void CommandController::on(const CommandEvent::KeyDown&)
{
    // An open window blocks a new command: ready and failed are not idle, so the key does nothing
    // until the window is closed.
    if (m_phase == Phase::idle)
        begin();
}

void CommandController::on(const CommandEvent::KeyUp&)
{
    if (m_phase == Phase::recording)
        finishRecording();
}

void CommandController::on(const CommandEvent::Replace&)
{
    if (m_phase == Phase::ready)
        replace();
}

void CommandController::on(const CommandEvent::Copy&)
{
    if (m_phase != Phase::ready)
        return;
    // Leaving ready before the call makes a second Copy or Replace a no-op. The proposal must be
    // copied before `close` clears it.
    m_phase = Phase::replacing;
    m_inserter->copyToClipboard(m_proposed);
    close(Notice(NoticeKind::newVersionCopied));
}

void CommandController::on(const CommandEvent::Cancel&)
{
    switch (m_phase) {
    case Phase::idle:
        break;
    case Phase::recording:
    case Phase::stopping:
    case Phase::transcribing:
        cancel(SendCancel::yes);
        break;
    // Past transcribing the server has finished its part, so no cancel frame is due; a pending
    // rewrite or transform is simply ignored when it answers.
    default:
        cancel(SendCancel::no);
        break;
    }
}

void CommandController::on(const CommandEvent::Retry&)
{
    if (m_phase == Phase::ready || m_phase == Phase::failed)
        retry();
}

void CommandController::on(const CommandEvent::Tick&)
{
    const TimePoint now = m_now();
    switch (m_phase) {
    case Phase::recording:
        // Tested before the key, so a hold that reaches 60 s is discarded, not submitted, even if
        // the release was missed.
        if (now - m_startedAt >= maxHold)
            cancel(SendCancel::yes);
        else if (!m_isKeyHeld())
            finishRecording(); // the release was missed
        break;
    case Phase::transcribing:
        // A wait of exactly 12 s goes on; with a tick each 0.5 s it ends on the next one. A result
        // that arrives later finds the failed phase and is dropped.
        if (now - m_transcribingSince > transcriptTimeout) {
            sendFrame(ProtocolCodec::cancel(m_commandId));
            fail({});
        }
        break;
    case Phase::rewriting:
        // A rewrite is bounded by its adapter's own deadline; only transforms time out here.
        if (!m_transformId.empty() && now - m_transformSince >= transformTimeout)
            transformOutcome(std::string(m_transformId), TransformTimedOut {}); // a copy: the id is cleared inside
        break;
    default:
        break;
    }
}

// The checks that can refuse a command come before the phase changes, so each early return leaves
// the controller idle with just a notice shown.
void CommandController::begin()
{
    if (!m_server->isReady()) {
        showNotice(m_server->notReadyNotice());
        return;
    }

    std::optional<Selection> candidate;
    const SelectionRead read = m_selection->read();
    if (std::holds_alternative<SecureSelection>(read)) {
        showNotice(NoticeKind::passwordField);
        return;
    }
    // A blank selection counts as none and lets the last dictation take its place, whereas a
    // secure field above ends the attempt outright.
    if (const auto* selected = std::get_if<SelectedText>(&read); selected && !isBlank(selected->selection.text))
        candidate = selected->selection;

    // Asked every time, even when a selection wins.
    const std::optional<std::string> last = m_lastDictation();
    if (!candidate && last && !isBlank(*last))
        candidate = Selection {*last, true};
    if (!candidate) {
        showNotice(NoticeKind::selectTextFirst);
        return;
    }

    // Captured once per command, so the rewrite and any later transform refer to the app that was
    // in front at the start.
    m_context = m_frontmost->current();
    try {
        m_audio->start();
    } catch (const std::exception& error) {
        showNotice(Notice::micProblem(error.what()));
        return;
    }

    m_target = std::move(*candidate);
    // Protected words are known only for the last dictation; a selection gets an empty list.
    m_targetProtected = m_target.fromLastDictation ? m_lastDictationProtected() : std::vector<std::string> {};
    m_startedAt = m_now();
    ++m_generation;
    m_commandId = m_newId();
    m_instruction.clear();
    m_proposed.clear();
    m_lastTransform.reset();

    // Sent before the phase becomes recording, since audio chunks are forwarded only from then on
    // and the server must see the start frame first.
    sendFrame(ProtocolCodec::start(m_commandId, m_context, std::nullopt, dialect, purpose, currentTimeZoneId()));
    m_phase = Phase::recording;
    m_indicator->show(IndicatorState::command());
}

void CommandController::finishRecording()
{
    // A release after 299 ms is cancelled; one at exactly 300 ms goes on as a command.
    if (m_now() - m_startedAt < minHold) {
        cancel(SendCancel::yes); // a tap is not a command
        return;
    }
    m_phase = Phase::stopping;
    const std::uint64_t generation = m_generation;
    // The stop frame waits for the capture to confirm, so chunks still arriving in the stopping
    // phase are sent ahead of it. The generation is compared as well because a newer command may
    // be stopping by the time an old callback runs.
    m_audio->stop(m_guard.weakly([this, generation] {
        if (m_phase != Phase::stopping || m_generation != generation)
            return;
        sendFrame(ProtocolCodec::stop(m_commandId));
        m_transcribingSince = m_now();
        m_phase = Phase::transcribing;
        m_indicator->show(IndicatorState::preview());
        m_preview->show({ViewChangesState::Working {{ViewChanges::Origin::Command {}}}});
    }));
}

void CommandController::earlyServerMessage(const ServerMessage& message)
{
    if (std::holds_alternative<ServerMessage::UpdateRequired>(message.value)) {
        // Only recording needs a stop here; in the stopping phase one is already under way, and
        // its callback will find the phase changed.
        if (m_phase == Phase::recording)
            m_audio->stop({});
        ++m_generation;
        close(Notice(NoticeKind::updateRequired));
        return;
    }
    // The service's code and message are not shown; the window says the command failed.
    if (const auto* error = std::get_if<ServerMessage::Error>(&message.value); error && error->id == m_commandId) {
        if (m_phase == Phase::recording)
            m_audio->stop({});
        // The stop callback that normally switches the indicator to the preview will not do so
        // now, so it is done here before the window shows the failure.
        m_indicator->show(IndicatorState::preview());
        fail({});
    }
    // A result, "ready" and other ids: a transcript only counts after "stop".
}

void CommandController::transcript(const ServerMessage& message)
{
    if (const auto* result = std::get_if<ServerMessage::Result>(&message.value)) {
        if (result->id != m_commandId)
            return;
        std::string heard = Unicode::trimWhitespaceAndNewlines(result->text);
        // Silence or pure whitespace fails while `m_instruction` is still empty from `begin`, so a
        // retry has nothing to repeat.
        if (heard.empty()) {
            fail({});
            return;
        }
        m_instruction = std::move(heard);
        askForRewrite();
    } else if (const auto* error = std::get_if<ServerMessage::Error>(&message.value)) {
        if (error->id == m_commandId)
            fail({});
    } else if (std::holds_alternative<ServerMessage::UpdateRequired>(message.value)) {
        close(Notice(NoticeKind::updateRequired));
    }
}

void CommandController::askForRewrite()
{
    // Forgetting the transform makes a later retry repeat the instruction. Clearing its id keeps
    // the tick from timing out this rewrite as a transform and makes a late transform answer fail
    // its id check.
    m_lastTransform.reset();
    m_transformId.clear();
    m_rewriteId = m_newId();
    m_phase = Phase::rewriting;
    m_preview->show({ViewChangesState::Working {{ViewChanges::Origin::Command {m_instruction}}}});

    RewriteRequest request {
        m_rewriteId,
        m_target.text,
        StyleChoice {StyleId::asSpoken, false},
        m_instruction,
        m_targetProtected,
        m_context,
    };
    // Id and phase are already set, so a completion that runs during this call still passes both
    // checks.
    m_rewriter->rewrite(request, m_guard.weakly([this, id = m_rewriteId](RewriteOutcome outcome) {
        handle({CommandEvent::RewriteFinished {id, std::move(outcome)}});
    }));
}

void CommandController::rewriteOutcome(const std::string& id, const RewriteOutcome& outcome)
{
    if (id != m_rewriteId)
        return;
    if (const auto* rewritten = std::get_if<Rewritten>(&outcome); rewritten && isBlank(rewritten->text)) {
        // Replace would write nothing over the user's text.
        fail(m_instruction);
    } else if (rewritten) {
        // The guard's verdict is not used here: the user judges the proposal in the window.
        m_proposed = rewritten->text;
        m_phase = Phase::ready;
        m_preview->show({ViewChangesState::Ready {ViewChanges(
            m_target.text, m_proposed, {ViewChanges::Origin::Command {m_instruction}}, rewritten->missing)}});
    } else if (std::holds_alternative<RewriteFailed>(outcome)) {
        fail(m_instruction);
    } else {
        close(Notice(NoticeKind::updateRequired));
    }
}

// Works on the original target text, not on the current proposal, so choosing one transform after
// another replaces the result instead of stacking them.
void CommandController::runTransform(const std::string& transform)
{
    if (!m_transformer)
        return;
    m_lastTransform = transform;
    m_transformId = m_newId();
    m_transformSince = m_now();
    m_phase = Phase::rewriting;
    m_preview->show({ViewChangesState::Working {{ViewChanges::Origin::Transform {transform}}}});

    TransformRequest request {m_transformId, m_target.text, transform, m_context, m_targetProtected};
    m_transformer->transform(request, m_guard.weakly([this, id = m_transformId](TransformOutcome outcome) {
        handle({CommandEvent::TransformFinished {id, std::move(outcome)}});
    }));
}

void CommandController::transformOutcome(const std::string& id, const TransformOutcome& outcome)
{
    if (id != m_transformId || !m_lastTransform)
        return;
    // Marks the transform as settled: after a timeout the real answer no longer matches and is
    // dropped.
    m_transformId.clear();
    const auto* transformed = std::get_if<Transformed>(&outcome);
    if (transformed && !isBlank(transformed->text)) {
        m_proposed = transformed->text;
        m_phase = Phase::ready;
        m_preview->show({ViewChangesState::Ready {
            ViewChanges(m_target.text, m_proposed, {ViewChanges::Origin::Transform {*m_lastTransform}}, {})}});
        return;
    }
    if (std::holds_alternative<TransformUpdateRequired>(outcome)) {
        close(Notice(NoticeKind::updateRequired));
        return;
    }
    // A blank text counts as a busy service, as it does after a dictation.
    showNotice(failureNotice(outcome).value_or(NoticeKind::transformServersBusy));
    // `m_lastTransform` is kept, so a retry from here repeats the transform although the window
    // shows the instruction.
    fail(m_instruction);
}

void CommandController::replace()
{
    m_phase = Phase::replacing;
    // The phase alone could match again if a cancel and a whole new command ran during the call;
    // the generation tells them apart.
    const std::uint64_t generation = m_generation;
    const bool fromLastDictation = m_target.fromLastDictation;
    const ReplaceOutcome outcome
        = fromLastDictation ? m_replacer->replaceLast(m_proposed) : m_selection->replace(m_proposed);
    // The synchronous call may have let a cancel or sign-out run in between.
    if (m_phase != Phase::replacing || m_generation != generation)
        return;
    // Reported before `close`, which clears `m_proposed`. Outcomes other than a copy close the
    // window without a notice.
    if (outcome == ReplaceOutcome::replaced && fromLastDictation)
        m_onLastReplaced(m_proposed);
    close(outcome == ReplaceOutcome::copied ? std::optional<Notice>(NoticeKind::newVersionCopied) : std::nullopt);
}

// The transform wins because `askForRewrite` resets it, so when set it is the latest request. With
// neither a transform nor an instruction nothing happens and the window stays as it is.
void CommandController::retry()
{
    if (m_lastTransform)
        runTransform(*m_lastTransform);
    else if (!m_instruction.empty())
        askForRewrite();
}

// Leaves the target, instruction and last transform in place, which is what retry and transform
// need from the failed phase.
void CommandController::fail(const std::string& shownInstruction)
{
    m_phase = Phase::failed;
    m_preview->show({ViewChangesState::Failed {shownInstruction}});
}

void CommandController::cancel(SendCancel sendCancel)
{
    // Remembered before the phase is overwritten, since only a running recording has to be
    // stopped.
    const bool wasRecording = m_phase == Phase::recording;
    ++m_generation;
    m_phase = Phase::idle;
    if (wasRecording)
        m_audio->stop({});
    if (sendCancel == SendCancel::yes)
        sendFrame(ProtocolCodec::cancel(m_commandId));
    close(std::nullopt);
}

// Target, instruction and last transform survive until the next `begin` or a sign-out; the idle
// phase keeps them from being used.
void CommandController::close(std::optional<Notice> notice)
{
    m_phase = Phase::idle;
    m_rewriteId.clear();
    m_transformId.clear();
    m_proposed.clear();
    m_preview->show({ViewChangesState::Hidden {}});
    m_indicator->show(notice ? IndicatorState::notice(std::move(*notice)) : IndicatorState::hidden());
}

void CommandController::sendFrame(const std::string& frame)
{
    m_server->send(bytesOf(frame));
}

void CommandController::showNotice(const Notice& notice)
{
    m_indicator->show(IndicatorState::notice(notice));
}

} // namespace zorvi
