#pragma once

#include "Settings/UserSettings.h"
#include "Shortcuts/KeyChord.h"
#include "Shortcuts/ShortcutError.h"
#include "Shortcuts/ShortcutSet.h"
#include "Styles/AutoApply.h"
#include "Styles/Autosave.h"
#include "Styles/CustomTransform.h"
#include "Styles/PolishOption.h"
#include "Styles/TransformDraft.h"
#include "Styles/TransformError.h"
#include "Styles/TransformsModel.h"
#include "Support/AliveGuard.h"
#include "Support/Json.h"
#include "Support/TimerLimits.h"
#include "TransformsPage/TransformWrite.h"

#include <compare>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

// The logic behind the transforms page: the list with the auto-apply row,
// the polish screen (switches and up to five instructions), and the editor of
// one custom transform. Nothing has a save button: the editor and the
// instructions save themselves shortly after each change, the switches and
// the auto-apply choice are sent at once. A draft with errors is never sent.
//
// It reaches the profile, the shortcut set and the remembered auto-apply
// choice only through its `Backend`, and tells the page to redraw through
// `onChange`. Main thread only; answers that arrive after the state is gone,
// or that belong to an earlier editor run, change nothing on screen.
class TransformsPageState final {
public:
    enum class Screen { list, polish, editor };

    // An editor field whose errors may be shown once the user has changed it.
    struct Field {
        enum class Kind { name, prompt, sample };
        Kind kind {Kind::name};
        // The sample's position; 0 for the name and the prompt.
        std::size_t index {0};

        static Field name() { return {Kind::name, 0}; }
        static Field prompt() { return {Kind::prompt, 0}; }
        static Field sample(std::size_t index) { return {Kind::sample, index}; }

        auto operator<=>(const Field&) const = default;
    };

    using Answer = std::function<void(TransformWrite)>;
    // How the page reaches the profile store, the shortcut set and the preferences.
    // Every write answers exactly once, on the main thread.
    struct Backend {
        std::function<std::vector<CustomTransform>()> transforms;
        // None before the profile is loaded.
        std::function<std::optional<UserSettings>()> settings;
        std::function<ShortcutSet()> shortcuts;
        // Stores and installs a changed set.
        std::function<void(const ShortcutSet&)> applyShortcuts;
        // The auto-apply transform remembered on this machine while auto-apply is off.
        std::function<std::optional<std::string>()> rememberedChoice;
        // None forgets it.
        std::function<void(const std::optional<std::string>&)> rememberChoice;
        // The answer carries the new transform's id when it was saved.
        std::function<void(const TransformDraft& draft, Answer answer)> add;
        std::function<void(const std::string& id, const TransformDraft& draft, Answer answer)> edit;
        std::function<void(const std::string& id, Answer answer)> remove;
        std::function<void(const Json::object_t& patch, Answer answer)> patchSettings;
        // Runs the job once after the delay.
        After schedule;
    };

    // What `loadSample` puts on screen, for the rendered sample screens.
    struct Sample {
        Screen screen {Screen::list};
        std::optional<TransformDraft> draft {};
        std::set<Field> touched {};
        std::optional<AutosaveStatus> status {};
        bool recording {false};
        std::optional<std::vector<std::string>> instructions {};
    };

    explicit TransformsPageState(Backend backend);
    ~TransformsPageState();
    TransformsPageState(const TransformsPageState&) = delete;
    TransformsPageState& operator=(const TransformsPageState&) = delete;

    // After every change the page must show.
    std::function<void()> onChange {[] {}};
    // Shortcut recording started (true) or stopped (false).
    std::function<void(bool)> onRecordingChanged {[](bool) {}};

    Screen screen() const { return m_screen; }
    const TransformDraft& draft() const { return m_draft; }
    const std::set<Field>& touched() const { return m_touched; }
    bool recording() const { return m_recording; }
    const std::optional<ShortcutError>& shortcutError() const { return m_shortcutError; }
    const std::vector<std::string>& instructions() const { return m_instructions; }

    // The user's transforms and shortcut set as they are now.
    TransformsModel model() const;
    // Idle while the draft has errors that stop it being saved.
    AutosaveStatus editorStatus() const;
    AutosaveStatus instructionsStatus() const;
    // The transform the editor saves to; none until a new one's first save.
    std::optional<std::string> editingId() const;
    // The draft's errors worth showing: those of untouched required fields and
    // of the chord are left out; the service's last refusal comes last.
    std::vector<TransformError> errors() const;
    AutoApply autoApply() const;

    void openPolish();
    // The editor of the transform, or of a new one when none is given (not
    // while the most that can be made exist).
    void openEditor(const std::optional<CustomTransform>& transform);
    // Leaves the editor or the polish screen, saving what waits at once.
    void back();
    // Deletes the transform being edited; a failed deletion leaves the editor open.
    void deleteTransform();
    void signedOut();

    void setName(const std::string& name);
    void setPrompt(const std::string& prompt);
    void setSample(std::size_t index, const std::string& text);
    void addSample();
    void removeSample(std::size_t index);

    void startRecording();
    void stopRecording();
    void record(const KeyChord& chord);
    void clearShortcut();

    void setPolish(PolishOption option, bool on);
    void setInstruction(std::size_t index, const std::string& text);
    void addInstruction();
    void removeInstruction(std::size_t index);

    void setAutoApply(bool enabled);
    // Remembers the choice; sends it only while auto-apply is on.
    void chooseAutoApply(const std::string& id);
    // The indicator's wand menu: a transform switches auto-apply on with it, none switches it off.
    void chooseFromWand(const std::optional<std::string>& id);

    void loadSample(const Sample& sample);

private:
    class Session;

    std::shared_ptr<Session> makeSession(std::optional<std::string> id);
    void save(const std::shared_ptr<Session>& session, const TransformDraft& draft,
        std::function<void(AutosaveOutcome)> completion);
    void added(const std::shared_ptr<Session>& session, const TransformWrite& write);
    void serverAnswer(const std::shared_ptr<Session>& session, const TransformWrite& write);
    void deleted(const std::shared_ptr<Session>& session, const std::string& id, const TransformWrite& write);
    void editDraft(TransformDraft changed, std::optional<Field> field);
    void bind(const KeyChord& chord, const std::string& id);
    void queueInstructions();
    void saveInstructions(
        const std::vector<std::string>& instructions, std::function<void(AutosaveOutcome)> completion);
    void sendAutoApply(const Json::object_t& patch);

    void setScreen(Screen screen);
    void setDraft(TransformDraft draft);
    void setRecording(bool recording);
    void setShortcutError(std::optional<ShortcutError> error);
    void setInstructions(std::vector<std::string> instructions);
    void changed();

    Backend m_backend;
    Screen m_screen {Screen::list};
    TransformDraft m_draft;
    std::set<Field> m_touched;
    bool m_recording {false};
    std::optional<ShortcutError> m_shortcutError;
    std::vector<std::string> m_instructions;
    std::shared_ptr<Session> m_session;
    // Earlier editor runs whose saves had not finished when the editor was opened again.
    std::vector<std::shared_ptr<Session>> m_earlier;
    std::optional<TransformError> m_serverError;
    // The draft has errors that stop it being saved.
    bool m_heldBack {false};
    // Overrides the editor's status on sample screens.
    std::optional<AutosaveStatus> m_sampleStatus;
    std::unique_ptr<Autosave<std::vector<std::string>>> m_instructionsSave;
    AliveGuard m_alive;
};

} // namespace zorvi
