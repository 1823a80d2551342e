/*
 * Checks each edit of a snippet draft, hands valid drafts to the autosaver and turns the service's
 * answers into editor state. An edit passes through apply, which either holds the draft back with
 * a local problem or gives it to the saver. The saver later calls send, which checks the draft
 * again and picks add or edit by whether an id is known. The answer then updates the id and error
 * before the saver hears the outcome.
 */
#include "SnippetEditor/SnippetEditorState.h"

#include "Styles/RichSnippet.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

namespace {

AutosaveOutcome outcomeOf(const SnippetWrite& write)
{
    if (write.ok)
        return AutosaveOutcome::saved;
    return write.invalidCode ? AutosaveOutcome::refused : AutosaveOutcome::failed;
}

SnippetError errorOf(const std::string& code, const std::string& sentCue)
{
    if (code == "duplicate")
        return SnippetError::duplicateCue;
    // A cue that was sent is never over the limit, so "too long" means the text.
    if (code == "too_long")
        return Unicode::utf16Length(sentCue) <= SnippetEditorState::cueLength ? SnippetError::textTooLong
                                                                              : SnippetError::cueTooLong;
    if (code == "invalid")
        return SnippetError::richInvalid;
    if (code == "full")
        return SnippetError::full;
    // Codes not listed above also end up here.
    return SnippetError::required;
}

} // namespace

std::shared_ptr<SnippetEditorState> SnippetEditorState::make(const std::optional<Snippet>& snippet, Backend backend)
{
    // The constructor is private, so make_shared cannot reach it. Shared ownership is needed
    // because send and deleteSnippet rely on weak_from_this.
    return std::shared_ptr<SnippetEditorState>(new SnippetEditorState(snippet, std::move(backend)));
}

// The saver's setup reads m_backend.schedule after the backend was moved in, so m_backend must
// stay declared before m_save.
SnippetEditorState::SnippetEditorState(const std::optional<Snippet>& snippet, Backend backend)
    : m_backend(std::move(backend))
    , m_save(autosaveDelay, m_backend.schedule,
          [this](const SnippetDraft& draft, Autosave<SnippetDraft>::Completion completion) {
              send(draft, std::move(completion));
          })
{
    if (snippet) {
        m_snippetId = snippet->id;
        m_draft.cue = snippet->cue;
        m_draft.doc = snippet->rich ? RichDoc::parse(*snippet->rich) : RichDoc::plain(snippet->text);
        m_serverHasRich = snippet->rich.has_value();
    } else {
        // A new snippet starts with one empty paragraph rather than a document with none.
        m_draft.doc.paragraphs.emplace_back();
    }
    m_save.onStatus = [this](AutosaveStatus) { changed(); };
}

void SnippetEditorState::changed()
{
    // Copied: the handler may replace itself or let this editor go.
    const std::function<void()> handler = onChange;
    if (handler)
        handler();
}

AutosaveStatus SnippetEditorState::status() const
{
    return m_heldBack ? AutosaveStatus::idle : m_save.status();
}

std::optional<SnippetError> SnippetEditorState::error() const
{
    // A local problem hides a service refusal that arrives while the draft is held back.
    return m_problem ? m_problem : m_serverError;
}

std::size_t SnippetEditorState::length() const
{
    return Unicode::utf16Length(m_draft.doc.hasFormatting() ? m_draft.doc.markdown() : m_draft.doc.plainText());
}

void SnippetEditorState::edit(const std::string& cue)
{
    m_touchedCue = true;
    apply({cue, m_draft.doc});
}

void SnippetEditorState::edit(const RichDoc& doc)
{
    m_touchedText = true;
    apply({m_draft.cue, doc});
}

void SnippetEditorState::apply(SnippetDraft draft)
{
    m_draft = std::move(draft);
    m_serverError.reset();
    // The stored form only affects clearRich, never the verdict, so absent serves for a check
    // whose fields are not sent.
    auto checked = fields(m_draft, StoredRich::absent);
    if (const auto* problem = std::get_if<SnippetError>(&checked)) {
        m_heldBack = true;
        // A new snippet is not told off for what the user has not reached yet.
        const bool untouched = !m_snippetId && !(m_touchedCue && m_touchedText);
        // With a new snippet, typing only a cue leaves the missing text unreported, but a cue over
        // the limit shows at once. After both parts were touched, a missing one is reported too.
        m_problem = *problem == SnippetError::required && untouched ? std::nullopt : std::optional(*problem);
        // An earlier valid draft may still be waiting; without this it would be saved although the
        // editor now shows an invalid one.
        m_save.cancel();
    } else {
        m_heldBack = false;
        m_problem.reset();
        m_save.edit(m_draft);
    }
    changed();
}

void SnippetEditorState::back()
{
    m_save.flush();
}

void SnippetEditorState::cancel()
{
    m_save.cancel();
}

void SnippetEditorState::signedOut()
{
    m_save.cancel();
}

void SnippetEditorState::send(const SnippetDraft& draft, Autosave<SnippetDraft>::Completion completion)
{
    // Checked again because clearRich depends on what the service holds at the time of sending,
    // which an earlier answer may have changed.
    auto checked = fields(draft, m_serverHasRich ? StoredRich::present : StoredRich::absent);
    if (std::holds_alternative<SnippetError>(checked)) {
        completion(AutosaveOutcome::refused);
        return;
    }
    SnippetFields sent = std::get<SnippetFields>(std::move(checked));
    // Keeps a copy of the sent fields, since the user may have changed the draft by the time the
    // answer comes. The locked pointer also keeps the editor alive through the completion, whose
    // status report may make its last owner let go.
    Answer answer = [weak = weak_from_this(), sent, completion](SnippetWrite write) {
        const auto editor = weak.lock();
        if (editor)
            editor->answered(sent, write);
        // The editor learns the id before the saver may send a newer draft, so
        // that a change made during the first add goes out as an edit.
        completion(outcomeOf(write));
        // Reported after the completion, so the handler sees the new id or error together with the
        // saver's state.
        if (editor)
            editor->changed();
    };
    if (m_snippetId)
        m_backend.edit(*m_snippetId, sent, std::move(answer));
    else
        m_backend.add(sent, std::move(answer));
}

void SnippetEditorState::answered(const SnippetFields& sent, const SnippetWrite& write)
{
    if (write.ok) {
        // Taken from what was sent, so the next save knows whether there is a markdown form to
        // clear. A failed write leaves it as it was.
        m_serverHasRich = sent.rich.has_value();
        if (!m_snippetId && write.id)
            m_snippetId = write.id;
    }
    // Only a refusal with a code sets an error here; other failures show through the saver's
    // status.
    if (write.invalidCode)
        m_serverError = errorOf(*write.invalidCode, sent.cue);
}

void SnippetEditorState::deleteSnippet(const Remove& remove, const std::function<void()>& close)
{
    if (!m_snippetId) {
        m_save.cancel();
        close();
        return;
    }
    // The close callback runs after a successful removal even if the editor is already gone.
    remove(*m_snippetId, [weak = weak_from_this(), close](bool deleted) {
        if (!deleted)
            return;
        // Drops a waiting draft, which would otherwise go out as an edit of the removed snippet.
        if (const auto editor = weak.lock())
            editor->m_save.cancel();
        close();
    });
}

bool SnippetEditorState::isGone(const std::vector<Snippet>& snippets) const
{
    if (!m_snippetId)
        return false;
    return std::none_of(
        snippets.begin(), snippets.end(), [this](const Snippet& snippet) { return snippet.id == *m_snippetId; });
}

std::variant<SnippetFields, SnippetError> SnippetEditorState::fields(const SnippetDraft& draft, StoredRich stored)
{
    std::string cue = Unicode::trimWhitespaceAndNewlines(draft.cue);
    // Whitespace alone counts as empty in both parts. The trimmed cue is what gets sent, while the
    // text is trimmed only for this test.
    if (cue.empty() || Unicode::trimWhitespaceAndNewlines(draft.doc.plainText()).empty())
        return SnippetError::required;
    // Counted in UTF-16 units: a character outside the basic plane takes two, so 30 such emoji
    // fill the limit of 60.
    if (Unicode::utf16Length(cue) > cueLength)
        return SnippetError::cueTooLong;
    auto content = RichSnippet::fields(draft.doc);
    if (const auto* verdict = std::get_if<RichCheck>(&content))
        return *verdict == RichCheck::tooLong ? SnippetError::textTooLong : SnippetError::richInvalid;
    RichFields& rich = std::get<RichFields>(content);
    // Asks for the stored markdown to be removed when formatting was taken away: present before
    // and none now gives true, while absent before gives false.
    const bool clearRich = !rich.rich && stored == StoredRich::present;
    return SnippetFields {std::move(cue), std::move(rich.text), std::move(rich.rich), clearRich};
}

std::optional<std::string> SnippetEditorState::addedId(
    const std::set<std::string>& before, const std::vector<Snippet>& after, const std::string& cue)
{
    std::vector<const Snippet*> added;
    for (const Snippet& snippet : after) {
        if (!before.contains(snippet.id))
            added.push_back(&snippet);
    }
    // A single new snippet is accepted whatever its cue. With "a" known and "a", "b", "c" listed,
    // the cue decides between "b" and "c".
    if (added.size() == 1)
        return added.front()->id;
    for (const Snippet* snippet : added) {
        if (snippet->cue == cue)
            return snippet->id;
    }
    return std::nullopt;
}

} // namespace zorvi
