#pragma once

#include "Profile/Snippet.h"
#include "Styles/Autosave.h"
#include "Styles/RichTool.h"
#include "Support/AliveGuard.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace zorvi {

class SettingsStore;
class SnippetEditorState;

// The open snippet editor as its view observes it: the editor's state, which
// saves through the store, and the add-link popover. The store holds the
// open one; the state may outlive it while its last save runs.
class SnippetEditorModel {
public:
    // The editor of the snippet (a new one when none is given), saving through the store.
    SnippetEditorModel(const std::optional<Snippet>& snippet, SettingsStore& store);
    SnippetEditorModel(const SnippetEditorModel&) = delete;
    SnippetEditorModel& operator=(const SnippetEditorModel&) = delete;

    // The model's change notification: the draft, status, errors or popover changed.
    std::function<void()> onChange;

    const std::shared_ptr<SnippetEditorState>& state() const { return m_state; }
    bool linkOpen() const { return m_linkOpen; }
    void setLinkOpen(bool open);
    const std::string& linkAddress() const { return m_linkAddress; }
    void setLinkAddress(std::string address);
    // Set by the rich-text view; the toolbar calls it with the chosen tool.
    std::function<void(const RichTool&)> perform;
    // A save status shown in place of the state's own (sample screens only).
    std::optional<AutosaveStatus> sampleStatus;

private:
    void changed();

    std::shared_ptr<SnippetEditorState> m_state;
    bool m_linkOpen {false};
    std::string m_linkAddress {"https://"};
    AliveGuard m_alive;
};

} // namespace zorvi
