/*
 * Looks up the profile's snippets by cue, adds, edits and removes them through the profile
 * service, and keeps track of the open snippet editor. An editor reaches the store through the
 * callbacks of snippetBackend, which pass its fields to addSnippet or editSnippet; both turn the
 * WriteOutcome into a SnippetWrite for the editor. The lookups read m_profile, which a saved write
 * replaces. Editors that are replaced or closed by the user move from m_snippetEditor to
 * m_closingSnippetEditors, while one whose snippet is gone is simply dropped.
 */
#include "SettingsStore/SettingsStore.h"

#include "Interface/L10n.h"
#include "SettingsStore/SnippetEditorModel.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Without "rich" the service keeps the formatting it has; null removes it.
Json::object_t body(const SnippetFields& fields)
{
    // When both rich and clearRich are set, the new formatting wins and nothing is cleared.
    Json::object_t sent {{"cue", fields.cue}, {"text", fields.text}};
    if (fields.rich)
        sent["rich"] = *fields.rich;
    else if (fields.clearRich)
        sent["rich"] = nullptr;
    return sent;
}

// For outcomes other than WriteSaved. Only a refusal has a code to pass on; a WriteFailed gives a
// default SnippetWrite.
SnippetWrite unsaved(const WriteOutcome& outcome)
{
    if (const auto* invalid = std::get_if<WriteInvalid>(&outcome))
        return {false, invalid->code, std::nullopt};
    return {};
}

K messageKey(SnippetError error)
{
    switch (error) {
    case SnippetError::required:
        return K::errRequired;
    case SnippetError::cueTooLong:
        return K::errCueTooLong;
    case SnippetError::textTooLong:
        return K::errTextTooLong;
    case SnippetError::richInvalid:
        return K::errRichInvalid;
    case SnippetError::duplicateCue:
        return K::errDuplicateCue;
    case SnippetError::full:
        return K::snipFull;
    }
    return K::errRequired;
}

} // namespace

// The pointers lead into m_profile's own list, so use them before the profile is replaced. Results
// follow the order of cues: an unknown cue is skipped and a repeated one yields its snippet again,
// so cues a, x, a with only a known give a, a. Cues must match exactly, and of snippets that share
// a cue the first counts.
std::vector<const Snippet*> SettingsStore::snippetsForCues(const std::vector<std::string>& cues) const
{
    std::vector<const Snippet*> found;
    if (!m_profile)
        return found;
    const auto& snippets = m_profile->snippets;
    for (const std::string& cue : cues) {
        const auto first = std::find_if(
            snippets.begin(), snippets.end(), [&cue](const Snippet& snippet) { return snippet.cue == cue; });
        if (first != snippets.end())
            found.push_back(&*first);
    }
    return found;
}

std::vector<std::string> SettingsStore::snippetTexts(const std::vector<std::string>& cues) const
{
    std::vector<std::string> texts;
    for (const Snippet* snippet : snippetsForCues(cues))
        texts.push_back(snippet->text);
    return texts;
}

// Snippets without formatting are left out, so positions here need not match those in
// snippetTexts.
std::vector<RichSnippetSource> SettingsStore::richSnippets(const std::vector<std::string>& cues) const
{
    std::vector<RichSnippetSource> sources;
    for (const Snippet* snippet : snippetsForCues(cues)) {
        if (snippet->rich)
            sources.push_back({snippet->text, *snippet->rich});
    }
    return sources;
}

std::string SettingsStore::snippetMessage(SnippetError error) const
{
    return std::string(L10n::t(messageKey(error), m_lang));
}

// The service answers with a whole profile and not with the new id. So the ids known beforehand
// are kept, and after the save addedId gets them together with the new list and the cue to find
// the snippet. The answer counts as saved even if no id is found.
void SettingsStore::addSnippet(const SnippetFields& fields, SnippetAnswer done)
{
    std::set<std::string> before;
    if (m_profile) {
        for (const Snippet& snippet : m_profile->snippets)
            before.insert(snippet.id);
    }
    writeItemOutcome(addItem(ProfileCollection::snippets, body(fields)),
        [this, before = std::move(before), cue = fields.cue, done = std::move(done)](WriteOutcome outcome) {
            if (!std::holds_alternative<WriteSaved>(outcome)) {
                done(unsaved(outcome));
                return;
            }
            std::optional<std::string> id;
            if (m_profile)
                id = SnippetEditorState::addedId(before, m_profile->snippets, cue);
            done({true, std::nullopt, std::move(id)});
        });
}

void SettingsStore::editSnippet(const std::string& id, const SnippetFields& fields, SnippetAnswer done)
{
    writeItemOutcome(
        editItem(ProfileCollection::snippets, id, body(fields)), [id, done = std::move(done)](WriteOutcome outcome) {
            done(
                std::holds_alternative<WriteSaved>(outcome) ? SnippetWrite {true, std::nullopt, id} : unsaved(outcome));
        });
}

// The fields are copied before the write because snippet may refer into m_profile's list, as it
// does when deleteSnippetInEditor calls, and the answer replaces that list.
void SettingsStore::remove(const Snippet& snippet, Saved done)
{
    // Adding back sends the formatting too, so that undo gives back what was
    // removed; the star, the imported mark and the count of uses stay lost.
    Json::object_t restored {{"cue", snippet.cue}, {"text", snippet.text}};
    if (snippet.rich)
        restored["rich"] = *snippet.rich;
    write(removeItem(ProfileCollection::snippets, snippet.id), m_alive.weakly([this, restored, done](bool saved) {
        if (saved) {
            Toast toast {m_newId(), std::string(L10n::t(K::removed, m_lang)), {}, false, std::nullopt, {}};
            toast.undo = m_alive.weakly([this, restored] { write(addItem(ProfileCollection::snippets, restored)); });
            show(std::move(toast));
        }
        if (done)
            done(saved);
    }));
}

// The editor may outlive the store, so both callbacks test the token before they touch this. With
// the store gone they still answer, with a default SnippetWrite, so that the editor is not left
// waiting.
SnippetEditorState::Backend SettingsStore::snippetBackend()
{
    const AliveGuard::Token alive = m_alive.token();
    return {
        [this, alive](const SnippetFields& fields, SnippetEditorState::Answer answer) {
            if (!alive.alive()) {
                answer({});
                return;
            }
            addSnippet(fields, std::move(answer));
        },
        [this, alive](const std::string& id, const SnippetFields& fields, SnippetEditorState::Answer answer) {
            if (!alive.alive()) {
                answer({});
                return;
            }
            editSnippet(id, fields, std::move(answer));
        },
        m_schedule,
    };
}

void SettingsStore::setSnippetEditor(std::shared_ptr<SnippetEditorModel> editor)
{
    // An editor replaced by another still saves its last change.
    if (m_snippetEditor && m_snippetEditor != editor)
        m_closingSnippetEditors.close(m_snippetEditor->state());
    m_snippetEditor = std::move(editor);
    notify(StoreChange::snippetEditor);
}

void SettingsStore::closeSnippetEditor()
{
    if (!m_snippetEditor)
        return;
    // The member is emptied before close runs, and the local pointer keeps the model alive until
    // the notification is out.
    const std::shared_ptr<SnippetEditorModel> closed = std::exchange(m_snippetEditor, nullptr);
    m_closingSnippetEditors.close(closed->state());
    notify(StoreChange::snippetEditor);
}

void SettingsStore::deleteSnippetInEditor()
{
    if (!m_snippetEditor)
        return;
    const AliveGuard::Token alive = m_alive.token();
    // A weak pointer, so that the callback handed to the editor's state does not keep the editor
    // itself alive.
    const std::weak_ptr<SnippetEditorModel> editor = m_snippetEditor;
    m_snippetEditor->state()->deleteSnippet(
        [this, alive](const std::string& id, std::function<void(bool)> done) {
            // Nothing left to delete: the editor may close.
            if (!alive.alive() || !m_profile) {
                done(true);
                return;
            }
            const auto& snippets = m_profile->snippets;
            const auto found = std::find_if(
                snippets.begin(), snippets.end(), [&id](const Snippet& snippet) { return snippet.id == id; });
            if (found == snippets.end()) {
                done(true);
                return;
            }
            remove(*found, std::move(done));
        },
        [this, alive, editor] {
            // Another editor may have been opened while the deletion ran; only the one that asked
            // for it is closed.
            if (!alive.alive() || !m_snippetEditor || m_snippetEditor != editor.lock())
                return;
            m_snippetEditor.reset();
            notify(StoreChange::snippetEditor);
        });
}

// A gone snippet has nothing left to save to, so the editor is dropped without passing through
// m_closingSnippetEditors.
void SettingsStore::closeGoneSnippetEditor()
{
    if (!m_snippetEditor || !m_profile || !m_snippetEditor->state()->isGone(m_profile->snippets))
        return;
    m_snippetEditor.reset();
    notify(StoreChange::snippetEditor);
}

void SettingsStore::snippetsSignedOut()
{
    if (m_snippetEditor)
        m_snippetEditor->state()->signedOut();
    m_closingSnippetEditors.signedOut();
}

} // namespace zorvi
