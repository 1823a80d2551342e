#pragma once

#include "Command/CommandEvent.h"
#include "Indicator/IndicatorPort.h"
#include "ViewChanges/ViewChangesPort.h"
#include "Output/AppContext.h"
#include "Output/Selection.h"
#include "Ports/AudioPort.h"
#include "Ports/FrontmostAppPort.h"
#include "Ports/InserterPort.h"
#include "Ports/ReplacerPort.h"
#include "Ports/SelectionPort.h"
#include "Ports/ServerPort.h"
#include "Support/AliveGuard.h"
#include "Support/Clock.h"
#include "Support/Required.h"
#include "Transform/RewritePort.h"
#include "Transform/TransformPort.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Command mode: the user selects text (or nothing, and the last dictation is
// used), holds the command shortcut and speaks an instruction; the instruction
// is transcribed, the rewrite service applies it, and the View Changes window
// offers to replace the text, copy the proposal, retry or transform instead.
// Main thread only. It keeps no timers: the 0.5 s tick drives its time-outs.
class CommandController final {
public:
    using LastDictation = std::function<std::optional<std::string>()>;
    using LastDictationProtected = std::function<std::vector<std::string>()>;
    using OnLastReplaced = std::function<void(const std::string&)>;
    using IsKeyHeld = std::function<bool()>;

    // Shortest instruction recording; a shorter press is a tap, not a command.
    static constexpr std::chrono::milliseconds minHold {300};
    static constexpr std::chrono::seconds maxHold {60};
    // Longest wait for the transcript after "stop"; strictly exceeded to time out.
    static constexpr std::chrono::seconds transcriptTimeout {12};
    static constexpr std::chrono::seconds transformTimeout {75};

    // What command mode works with. The required ones have no default: the
    // compiler refuses a controller without them.
    struct Collaborators {
        Required<std::shared_ptr<AudioPort>> audio;
        Required<std::shared_ptr<ServerPort>> server;
        Required<std::shared_ptr<IndicatorPort>> indicator;
        Required<std::shared_ptr<RewritePort>> rewriter;
        Required<std::shared_ptr<SelectionPort>> selection;
        Required<std::shared_ptr<ViewChangesPort>> preview;
        Required<std::shared_ptr<InserterPort>> inserter;
        Required<std::shared_ptr<FrontmostAppPort>> frontmost;
        Required<std::shared_ptr<ReplacerPort>> replacer;
        Required<LastDictation> lastDictation;
        Required<LastDictationProtected> lastDictationProtected;
        Required<OnLastReplaced> onLastReplaced;
        Required<IsKeyHeld> isKeyHeld;
        // Without one transform requests are ignored.
        std::shared_ptr<TransformPort> transformer {};
        Now now = systemNow();
        NewId newId = uuidGenerator();
    };

    explicit CommandController(Collaborators collaborators);

    // Completions hold `this`: the controller never moves.
    CommandController(const CommandController&) = delete;
    CommandController& operator=(const CommandController&) = delete;

    // The application routes audio chunks, the cancel command and the View
    // Changes actions here while this is true.
    bool isActive() const { return m_phase != Phase::idle; }

    void handle(const CommandEvent& event);

    // Ends whatever runs and forgets the target, its protected words, the
    // instruction and the last transform.
    void signedOut();

private:
    enum class Phase {
        idle,
        recording,
        stopping,
        transcribing,
        rewriting,
        ready,
        replacing,
        failed,
    };

    enum class SendCancel {
        no,
        yes,
    };

    void on(const CommandEvent::AudioChunk& event);
    void on(const CommandEvent::Server& event);
    void on(const CommandEvent::RewriteFinished& event);
    void on(const CommandEvent::TransformFinished& event);
    void on(const CommandEvent::Transform& event);
    void on(const CommandEvent::KeyDown& event);
    void on(const CommandEvent::KeyUp& event);
    void on(const CommandEvent::Replace& event);
    void on(const CommandEvent::Copy& event);
    void on(const CommandEvent::Cancel& event);
    void on(const CommandEvent::Retry& event);
    void on(const CommandEvent::Tick& event);

    void begin();
    void finishRecording();
    void earlyServerMessage(const ServerMessage& message);
    void transcript(const ServerMessage& message);
    void askForRewrite();
    void rewriteOutcome(const std::string& id, const RewriteOutcome& outcome);
    void runTransform(const std::string& transform);
    void transformOutcome(const std::string& id, const TransformOutcome& outcome);
    void replace();
    void retry();
    void fail(const std::string& shownInstruction);
    void cancel(SendCancel sendCancel);
    void close(std::optional<Notice> notice);
    void sendFrame(const std::string& frame);
    void showNotice(const Notice& notice);

    std::shared_ptr<AudioPort> m_audio;
    std::shared_ptr<ServerPort> m_server;
    std::shared_ptr<IndicatorPort> m_indicator;
    std::shared_ptr<RewritePort> m_rewriter;
    std::shared_ptr<SelectionPort> m_selection;
    std::shared_ptr<ViewChangesPort> m_preview;
    std::shared_ptr<InserterPort> m_inserter;
    std::shared_ptr<FrontmostAppPort> m_frontmost;
    std::shared_ptr<ReplacerPort> m_replacer;
    std::shared_ptr<TransformPort> m_transformer;
    LastDictation m_lastDictation;
    LastDictationProtected m_lastDictationProtected;
    OnLastReplaced m_onLastReplaced;
    NewId m_newId;
    Now m_now;
    IsKeyHeld m_isKeyHeld;

    TimePoint m_startedAt {};
    TimePoint m_transcribingSince {};
    Phase m_phase {Phase::idle};
    std::string m_commandId {};
    std::string m_rewriteId {};
    Selection m_target {};
    std::vector<std::string> m_targetProtected {};
    AppContext m_context {};
    std::string m_instruction {};
    std::string m_proposed {};
    std::optional<std::string> m_lastTransform {};
    std::string m_transformId {};
    TimePoint m_transformSince {};
    // Bumped when a command begins, is cancelled, or is ended early by the
    // service; callbacks that remembered an older value do nothing.
    std::uint64_t m_generation {0};

    // Completions and the capture's stop callback do nothing once the controller is gone.
    AliveGuard m_guard;
};

} // namespace zorvi
