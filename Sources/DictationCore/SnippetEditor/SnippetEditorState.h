#pragma once

#include "Profile/Snippet.h"
#include "Styles/Autosave.h"
#include "Styles/SnippetDraft.h"
#include "Styles/SnippetError.h"
#include "Styles/SnippetFields.h"
#include "Styles/SnippetWrite.h"
#include "Support/TimerLimits.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace zorvi {

// The logic of one snippet editor: the draft of a cue and a formatted text,
// checked on every change and saved by itself shortly after the user stops
// typing. An invalid draft is never sent; the service's refusals are shown
// until the next change.
//
// Made only as a shared object (`make`): a save's answer holds the editor
// weakly, and an editor closed while it saves may be kept alive by
// `ClosingSnippetEditors` until the answer comes. Main thread only.
class SnippetEditorState : public std::enable_shared_from_this<SnippetEditorState> {
public:
    using Answer = std::function<void(SnippetWrite)>;
    // How the editor reaches the profile; each add and edit answers exactly once.
    struct Backend {
        std::function<void(const SnippetFields& fields, Answer answer)> add;
        std::function<void(const std::string& id, const SnippetFields& fields, Answer answer)> edit;
        // Runs the action once after the delay.
        After schedule;
    };
    // Whether the snippet as the service holds it has a markdown form.
    enum class StoredRich { absent, present };

    // The most UTF-16 units of a cue.
    static constexpr std::size_t cueLength = 60;
    static constexpr Seconds autosaveDelay {0.6};

    // An editor of the snippet, or of a new one when none is given.
    static std::shared_ptr<SnippetEditorState> make(const std::optional<Snippet>& snippet, Backend backend);
    SnippetEditorState(const SnippetEditorState&) = delete;
    SnippetEditorState& operator=(const SnippetEditorState&) = delete;

    // After every change a view may show: the draft, the status or the error.
    std::function<void()> onChange {[] {}};

    // Absent for a new snippet until its first add is answered with an id.
    const std::optional<std::string>& snippetId() const { return m_snippetId; }
    const SnippetDraft& draft() const { return m_draft; }
    bool serverHasRich() const { return m_serverHasRich; }
    // Idle while the draft is invalid, otherwise the saver's.
    AutosaveStatus status() const;
    // The local problem, else the service's refusal of the last save.
    std::optional<SnippetError> error() const;
    bool hasUnsaved() const { return m_save.hasUnsaved(); }
    bool isSaving() const { return m_save.isSending(); }
    // UTF-16 units of what would be saved: the markdown when formatted, else the plain text.
    std::size_t length() const;

    void edit(const std::string& cue);
    void edit(const RichDoc& doc);
    // Saves a waiting draft now (the editor is being left).
    void back();
    void cancel();
    void signedOut();
    // Deletes the saved snippet through `remove`, then closes; a snippet never
    // saved just closes. A failed removal leaves the editor open.
    using Remove = std::function<void(const std::string& id, std::function<void(bool deleted)> done)>;
    void deleteSnippet(const Remove& remove, const std::function<void()>& close);
    // The snippet was saved once and is no longer in the list.
    bool isGone(const std::vector<Snippet>& snippets) const;

    // What to send for a draft, or the problem that forbids sending it.
    static std::variant<SnippetFields, SnippetError> fields(const SnippetDraft& draft, StoredRich stored);
    // The id of the snippet an add made: the only new one, else the first new
    // one with the cue; none otherwise.
    static std::optional<std::string> addedId(
        const std::set<std::string>& before, const std::vector<Snippet>& after, const std::string& cue);

private:
    SnippetEditorState(const std::optional<Snippet>& snippet, Backend backend);

    void apply(SnippetDraft draft);
    void send(const SnippetDraft& draft, Autosave<SnippetDraft>::Completion completion);
    void answered(const SnippetFields& sent, const SnippetWrite& write);
    void changed();

    std::optional<std::string> m_snippetId;
    SnippetDraft m_draft;
    Backend m_backend;
    Autosave<SnippetDraft> m_save;
    bool m_serverHasRich {false};
    // The draft is invalid: nothing may be saved.
    bool m_heldBack {false};
    std::optional<SnippetError> m_problem;
    std::optional<SnippetError> m_serverError;
    bool m_touchedCue {false};
    bool m_touchedText {false};
};

} // namespace zorvi
