#include "Transform/TransformRunner.h"

#include "Text/BidiText.h"
#include "Text/Unicode.h"
#include "Transform/TransformLimits.h"

namespace zorvi {

namespace {

bool isBlankPick(std::string_view text)
{
    return Unicode::trimWhitespaceAndNewlines(text).empty();
}

} // namespace

TransformRunner::TransformRunner(Collaborators collaborators)
    : m_selection(collaborators.selection)
    , m_field(collaborators.field)
    , m_replacer(collaborators.replacer)
    , m_history(collaborators.history)
    , m_transformer(collaborators.transformer)
    , m_indicator(collaborators.indicator)
    , m_frontmost(collaborators.frontmost)
    , m_network(std::move(collaborators.network))
    , m_changes(std::move(collaborators.changes))
    , m_inserter(std::move(collaborators.inserter))
    , m_onLastReplaced(std::move(collaborators.onLastReplaced))
    , m_lastDictationProtected(std::move(collaborators.lastDictationProtected))
    , m_now(std::move(collaborators.now))
    , m_newId(std::move(collaborators.newId))
{ }

void TransformRunner::showNotice(NoticeKind kind)
{
    m_indicator->show(IndicatorState::notice(Notice(kind)));
}

void TransformRunner::hideWindow()
{
    if (m_changes)
        m_changes->show(ViewChangesState {ViewChangesState::Hidden {}});
}

bool TransformRunner::offline() const
{
    return m_network && !m_network->isOnline();
}

std::optional<TransformRunner::Picked> TransformRunner::pickText()
{
    const SelectionRead read = m_selection->read();
    if (std::holds_alternative<SecureSelection>(read)) {
        showNotice(NoticeKind::passwordField);
        return std::nullopt;
    }
    if (const auto* selected = std::get_if<SelectedText>(&read); selected && !isBlankPick(selected->selection.text))
        return Picked {Source::selection, selected->selection.text, std::nullopt};

    const std::optional<std::string> fieldText = m_field->readField();
    if (fieldText && !isBlankPick(*fieldText))
        return Picked {Source::field, *fieldText, std::nullopt};

    const LatestDictation latest = m_history->latest();
    // A delivery time in the future (a clock set back) counts as recent.
    if (latest.text && !isBlankPick(*latest.text) && latest.textAt
        && Seconds(m_now() - *latest.textAt) < TransformLimits::lastDictationWindow)
        return Picked {Source::lastDictation, *latest.text, latest.textEntryId};

    showNotice(fieldText ? NoticeKind::transformSelectText : NoticeKind::transformNoTextBox);
    return std::nullopt;
}

void TransformRunner::run(const std::string& transform)
{
    m_pending = false;
    if (m_running) {
        showNotice(NoticeKind::transformRunning);
        return;
    }
    std::optional<Picked> picked = pickText();
    if (!picked)
        return;
    if (BidiText::wordCount(picked->text) > TransformLimits::maxWords) {
        showNotice(NoticeKind::transformTooLong);
        return;
    }
    if (offline()) {
        showNotice(NoticeKind::noInternet);
        return;
    }
    m_indicator->show(IndicatorState::processing());
    std::vector<std::string> protectedWords;
    if (picked->source == Source::lastDictation)
        protectedWords = m_lastDictationProtected();
    send(transform, picked->text, picked->source, std::move(protectedWords), picked->entryId);
}

void TransformRunner::send(const std::string& transform, const std::string& text, Source source,
    std::vector<std::string> protectedWords, std::optional<std::string> entryId)
{
    const std::string id = m_newId();
    // Recorded before the port is called, so that an answer given at once is matched.
    m_running = Running {id, source, transform, text, protectedWords, m_now(), std::move(entryId)};
    TransformRequest request {id, text, transform, m_frontmost->current(), std::move(protectedWords)};
    m_transformer->transform(
        request, m_alive.weakly([this, id](const TransformOutcome& outcome) { finish(id, outcome); }));
}

void TransformRunner::finish(const std::string& id, const TransformOutcome& outcome)
{
    if (!m_running || m_running->id != id)
        return;
    const Running run = std::move(*m_running);
    m_running.reset();
    if (run.source == Source::changes) {
        finishInWindow(run, outcome);
        return;
    }
    if (const auto notice = failureNotice(outcome)) {
        m_indicator->show(IndicatorState::notice(*notice));
        return;
    }
    const std::string& result = std::get<Transformed>(outcome).text;
    const bool fromLastDictation = run.source == Source::lastDictation;
    ReplaceOutcome replaced = ReplaceOutcome::copied;
    if (fromLastDictation) {
        replaced = m_replacer->replaceLast(result);
        if (replaced == ReplaceOutcome::replaced) {
            m_onLastReplaced(result);
            m_history->noteTransformed(run.entryId, result, run.transform);
        }
    } else {
        replaced = m_selection->replace(result);
        // Remembered so that View Changes and a later transform can replace it again.
        if (replaced == ReplaceOutcome::replaced)
            m_replacer->remember(result);
    }
    const bool inPlace = replaced == ReplaceOutcome::replaced;
    m_lastChange = TransformChange {run.text, result, run.transform, inPlace ? result : run.text, fromLastDictation,
        run.protectedWords, fromLastDictation ? run.entryId : std::nullopt};
    if (inPlace)
        m_indicator->show(IndicatorState::done(false));
    else
        showNotice(NoticeKind::copiedPressCmdV);
}

void TransformRunner::finishInWindow(const Running& run, const TransformOutcome& outcome)
{
    if (!m_lastChange)
        return;
    if (const auto notice = failureNotice(outcome)) {
        m_indicator->show(IndicatorState::notice(*notice));
    } else {
        // The document keeps `applied` until the user accepts.
        m_lastChange->after = std::get<Transformed>(outcome).text;
        m_lastChange->transform = run.transform;
    }
    if (m_changes)
        m_changes->show(ViewChangesState {ViewChangesState::Ready {m_lastChange->view()}});
}

void TransformRunner::tick()
{
    if (m_running && Seconds(m_now() - m_running->startedAt) >= TransformLimits::timeout)
        finish(m_running->id, TransformTimedOut {});
}

void TransformRunner::signedOut()
{
    const bool documentRun = m_running && m_running->source != Source::changes;
    m_running.reset();
    m_pending = false;
    m_lastChange.reset();
    hideWindow();
    // Only a run on the document had put the indicator in its processing state.
    if (documentRun)
        m_indicator->show(IndicatorState::hidden());
}

void TransformRunner::showChanges()
{
    if (m_lastChange && m_changes)
        m_changes->show(ViewChangesState {ViewChangesState::Ready {m_lastChange->view()}});
}

void TransformRunner::rerun(const std::string& transform)
{
    if (m_running) {
        showNotice(NoticeKind::transformRunning);
        return;
    }
    if (offline()) {
        showNotice(NoticeKind::noInternet);
        return;
    }
    if (m_changes)
        m_changes->show(ViewChangesState {
            ViewChangesState::Working {ViewChanges::Origin {ViewChanges::Origin::Transform {transform}}}});
    send(transform, m_lastChange->before, Source::changes, m_lastChange->protectedWords, std::nullopt);
}

void TransformRunner::putBack(Keep keep)
{
    hideWindow();
    const bool accept = keep == Keep::rewritten;
    const std::string target = accept ? m_lastChange->after : m_lastChange->before;
    if (m_lastChange->applied == target)
        return;
    if (m_replacer->replaceLast(target) == ReplaceOutcome::copied) {
        showNotice(NoticeKind::newVersionCopied);
        return;
    }
    m_lastChange->applied = target;
    if (!m_lastChange->fromLastDictation)
        return;
    m_onLastReplaced(target);
    m_history->noteTransformed(
        m_lastChange->entryId, target, accept ? std::optional(m_lastChange->transform) : std::nullopt);
}

void TransformRunner::changesAction(const ViewChangesAction& action)
{
    if (!m_lastChange) {
        hideWindow();
        return;
    }
    struct Visitor {
        TransformRunner& runner;
        void operator()(const ViewChangesAction::Transform& chosen) const { runner.rerun(chosen.id); }
        void operator()(const ViewChangesAction::Accept&) const { runner.putBack(Keep::rewritten); }
        void operator()(const ViewChangesAction::Undo&) const { runner.putBack(Keep::original); }
        void operator()(const ViewChangesAction::Copy&) const
        {
            if (runner.m_inserter)
                runner.m_inserter->copyToClipboard(runner.m_lastChange->after);
            runner.hideWindow();
        }
        void operator()(const ViewChangesAction::Retry&) const { runner.rerun(runner.m_lastChange->transform); }
        void operator()(const ViewChangesAction::Close&) const { runner.hideWindow(); }
    };
    std::visit(Visitor {*this}, action.value);
}

} // namespace zorvi
