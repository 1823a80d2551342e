#pragma once

#include "Indicator/IndicatorPort.h"
#include "ViewChanges/ViewChangesAction.h"
#include "ViewChanges/ViewChangesPort.h"
#include "Ports/FieldTextPort.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/HistoryPort.h"
#include "Ports/InserterPort.h"
#include "Ports/NetworkPort.h"
#include "Ports/ReplacerPort.h"
#include "Ports/SelectionPort.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Required.h"
#include "Transform/TransformChange.h"
#include "Transform/TransformPort.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Runs a built-in or custom transform, named by its transform id, on text the
// user already has: the selection, else the whole focused field, else the
// dictation of the last minute. It puts the service's answer back where the
// text came from and keeps the change for the View Changes window, which can
// accept, undo, copy, retry or re-run it with another transform.
//
// Main thread only. It owns no timer: the application's 0.5 s tick gives up a
// transform that has not answered in 75 s, and an answer after that (or for
// any run but the one in flight) changes nothing. A failure of any kind is a
// notice; the user's text, the history and the last change stay as they were.
class TransformRunner final {
public:
    struct Collaborators {
        // Reads the selection and puts a result over the selection or field.
        Required<std::shared_ptr<SelectionPort>> selection;
        Required<std::shared_ptr<FieldTextPort>> field;
        // Replaces the last inserted text and remembers a result as it.
        Required<std::shared_ptr<ReplacerPort>> replacer;
        Required<std::shared_ptr<HistoryPort>> history;
        Required<std::shared_ptr<TransformPort>> transformer;
        Required<std::shared_ptr<IndicatorPort>> indicator;
        Required<std::shared_ptr<FrontmostAppPort>> frontmost;
        // Without one the network counts as reachable.
        std::shared_ptr<NetworkPort> network {};
        // Without one there is no View Changes window.
        std::shared_ptr<ViewChangesPort> changes {};
        // Without one nothing is copied.
        std::shared_ptr<InserterPort> inserter {};
        // Told the new text whenever the last dictation's text was replaced.
        std::function<void(const std::string&)> onLastReplaced = [](const std::string&) {};
        // The snippet texts of the last dictation, which the service must keep.
        std::function<std::vector<std::string>()> lastDictationProtected = [] { return std::vector<std::string>(); };
        Now now = systemNow();
        NewId newId = uuidGenerator();
    };

    explicit TransformRunner(Collaborators collaborators);
    TransformRunner(const TransformRunner&) = delete;
    TransformRunner& operator=(const TransformRunner&) = delete;

    // A transform is in flight, or a shortcut was routed and `run` is still to come.
    bool isRunning() const { return m_running.has_value() || m_pending; }
    const std::optional<TransformChange>& lastChange() const { return m_lastChange; }

    // Called as soon as a transform shortcut is routed, so that the short
    // wait before `run` already counts as running.
    void prepare() { m_pending = true; }
    void run(const std::string& transform);
    // Gives up a transform in flight for 75 s.
    void tick();
    // Forgets the run in flight, the pending shortcut and the last change.
    void signedOut();
    // The dictation's automatic transform, so that View Changes can show it.
    void noteChange(const TransformChange& change) { m_lastChange = change; }
    void showChanges();
    void changesAction(const ViewChangesAction& action);

private:
    // Where the text came from, and so where the result goes.
    enum class Source {
        selection,
        // The whole text of the focused field.
        field,
        lastDictation,
        // A re-run from the View Changes window: the document is not touched.
        changes,
    };

    struct Picked {
        Source source {Source::selection};
        std::string text;
        std::optional<std::string> entryId;
    };

    struct Running {
        std::string id;
        Source source {Source::selection};
        std::string transform;
        std::string text;
        std::vector<std::string> protectedWords;
        TimePoint startedAt;
        std::optional<std::string> entryId;
    };

    std::optional<Picked> pickText();
    void send(const std::string& transform, const std::string& text, Source source,
        std::vector<std::string> protectedWords, std::optional<std::string> entryId);
    void finish(const std::string& id, const TransformOutcome& outcome);
    void finishInWindow(const Running& run, const TransformOutcome& outcome);
    void rerun(const std::string& transform);
    // Which side of the last change the document should hold.
    enum class Keep { rewritten, original };
    void putBack(Keep keep);
    void showNotice(NoticeKind kind);
    void hideWindow();
    bool offline() const;

    std::shared_ptr<SelectionPort> m_selection;
    std::shared_ptr<FieldTextPort> m_field;
    std::shared_ptr<ReplacerPort> m_replacer;
    std::shared_ptr<HistoryPort> m_history;
    std::shared_ptr<TransformPort> m_transformer;
    std::shared_ptr<IndicatorPort> m_indicator;
    std::shared_ptr<FrontmostAppPort> m_frontmost;
    std::shared_ptr<NetworkPort> m_network;
    std::shared_ptr<ViewChangesPort> m_changes;
    std::shared_ptr<InserterPort> m_inserter;
    std::function<void(const std::string&)> m_onLastReplaced;
    std::function<std::vector<std::string>()> m_lastDictationProtected;
    Now m_now;
    NewId m_newId;

    std::optional<Running> m_running;
    bool m_pending {false};
    std::optional<TransformChange> m_lastChange;
    // The port's completions do nothing once the runner is gone.
    AliveGuard m_alive;
};

} // namespace zorvi
