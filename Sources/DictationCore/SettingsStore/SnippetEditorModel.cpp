/*
 * Forwards changes of the editor state and of the link popover to one view callback. The setters
 * notify on each call, even when the value is the same.
 */
#include "SettingsStore/SnippetEditorModel.h"

#include "SnippetEditor/SnippetEditorState.h"
#include "SettingsStore/SettingsStore.h"

namespace zorvi {

SnippetEditorModel::SnippetEditorModel(const std::optional<Snippet>& snippet, SettingsStore& store)
    : m_state(SnippetEditorState::make(snippet, store.snippetBackend()))
{
    // The state is shared and may outlive this model, hence the guard around the captured `this`.
    m_state->onChange = m_alive.weakly([this] { changed(); });
}

void SnippetEditorModel::changed()
{
    if (onChange)
        onChange();
}

void SnippetEditorModel::setLinkOpen(bool open)
{
    m_linkOpen = open;
    changed();
}

void SnippetEditorModel::setLinkAddress(std::string address)
{
    m_linkAddress = std::move(address);
    changed();
}

} // namespace zorvi
