#pragma once

#include "Support/AliveGuard.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zorvi {

class SnippetEditorState;

// Snippet editors that were closed while their last save still ran, kept
// until it answers so that closing within the quiet period loses nothing.
class ClosingSnippetEditors {
public:
    ClosingSnippetEditors() = default;
    ClosingSnippetEditors(const ClosingSnippetEditors&) = delete;
    ClosingSnippetEditors& operator=(const ClosingSnippetEditors&) = delete;

    // Sends the editor's waiting draft now and keeps the editor while a save runs.
    void close(const std::shared_ptr<SnippetEditorState>& editor);
    // Drops the waiting drafts of the kept editors; saves in flight still answer.
    void signedOut();
    std::size_t count() const { return m_kept.size(); }

private:
    void release(const SnippetEditorState* editor);

    std::vector<std::shared_ptr<SnippetEditorState>> m_kept;
    AliveGuard m_alive;
};

} // namespace zorvi
