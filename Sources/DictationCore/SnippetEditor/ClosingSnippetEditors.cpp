/*
 * Holds closed editors alive while their save runs. Closing flushes the draft first, then keeps
 * the editor only if that left a save in flight; its change handler releases it once sending ends.
 */
#include "SnippetEditor/ClosingSnippetEditors.h"

#include "SnippetEditor/SnippetEditorState.h"

#include <algorithm>

namespace zorvi {

void ClosingSnippetEditors::close(const std::shared_ptr<SnippetEditorState>& editor)
{
    editor->back();
    if (!editor->isSaving())
        return;
    if (std::find(m_kept.begin(), m_kept.end(), editor) != m_kept.end())
        return;
    m_kept.push_back(editor);
    // Captured weakly because the editor owns this handler; a strong capture would keep it alive
    // in a cycle.
    editor->onChange = m_alive.weakly([this, weak = std::weak_ptr(editor)] {
        const auto kept = weak.lock();
        if (kept && !kept->isSaving())
            release(kept.get());
    });
}

void ClosingSnippetEditors::release(const SnippetEditorState* editor)
{
    std::erase_if(m_kept, [editor](const std::shared_ptr<SnippetEditorState>& kept) { return kept.get() == editor; });
}

void ClosingSnippetEditors::signedOut()
{
    // Taken out first: cancelling reports a change, which may release an editor.
    const auto kept = std::exchange(m_kept, {});
    for (const auto& editor : kept)
        editor->cancel();
}

} // namespace zorvi
