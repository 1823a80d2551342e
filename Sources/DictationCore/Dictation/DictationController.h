#pragma once

#include "Audio/SoundSettings.h"
#include "Audio/UISound.h"
#include "Dictation/CancelRecovery.h"
#include "Dictation/ControllerEvent.h"
#include "Dictation/HandsFreeTracker.h"
#include "Dictation/RecordingLimits.h"
#include "Dictation/SpokenEnter.h"
#include "Notices/Notice.h"
#include "Output/AppContext.h"
#include "Output/TextContext.h"
#include "Ports/InsertMode.h"
#include "Ports/Quality.h"
#include "Ports/RetryTarget.h"
#include "Ports/StyleResult.h"
#include "ResultChips/ResultChip.h"
#include "Shortcuts/Modifier.h"
#include "StandIns/NoContextCapture.h"
#include "StandIns/NoCorrectionWatch.h"
#include "StandIns/NoKeyPresser.h"
#include "StandIns/NoMicrophoneChoice.h"
#include "StandIns/NoMuting.h"
#include "StandIns/NoNotices.h"
#include "StandIns/NoSpokenEnterSettings.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Clock.h"
#include "Support/Required.h"
#include "Transform/TransformChange.h"

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

class AudioPort;
class FrontmostAppPort;
class HistoryPort;
class IndicatorPort;
class InserterPort;
class MetricsPort;
class NetworkPort;
class PendingContext;
class ReplacerPort;
class ServerPort;
class TransformPort;
class IndicatorState;
struct AppMetric;
class UsagePort;
struct LatestDictation;
struct TransformRequest;

// The state machine of one dictation, from the press of the talk shortcut to
// the text delivered into the focused application. Main thread only. It has no
// timers: every time-out compares the injected clock on events and on the
// application's 0.5 s tick.
class DictationController {
public:
    enum class State { idle, listening, stopping, processing };

    // Longest recording, and the one-minute warning before it.
    static constexpr Seconds maxHold {1200};
    static constexpr Seconds warnAt {1140};
    // The shortest wait for a reply; longer recordings wait longer.
    static constexpr Seconds processingTimeout {12};
    // How long the chips show a switch before returning to ready.
    static constexpr Seconds switchedHold {1.5};
    // How long the still-writing notice stays before the processing indicator returns.
    static constexpr Seconds stillWritingHold {3};
    // How long the capture is given to confirm a stop.
    static constexpr Seconds stopWatchdog {2};
    // Least gap between the starts of two automatic transforms.
    static constexpr Seconds autoApplyGap {5};
    // Longest wait for an automatic transform.
    static constexpr Seconds autoApplyTimeout {20};

    // What the controller works with. The required ones have no default: the
    // compiler refuses a controller without them. The others default to
    // objects that do nothing, so leaving one out switches its feature off.
    struct Collaborators {
        Required<std::shared_ptr<AudioPort>> audio;
        Required<std::shared_ptr<ServerPort>> server;
        Required<std::shared_ptr<InserterPort>> inserter;
        Required<std::shared_ptr<IndicatorPort>> indicator;
        Required<std::shared_ptr<FrontmostAppPort>> frontmost;
        Required<std::shared_ptr<NetworkPort>> network;
        Required<std::shared_ptr<MetricsPort>> metrics;
        Required<Now> now;
        Required<NewId> newId;
        // Whether the talk key is physically down.
        std::function<bool()> isKeyHeld = [] { return true; };
        // The notice for a missing permission; nothing when all are granted.
        std::function<std::optional<Notice>()> permissionProblem = [] { return std::optional<Notice>(); };
        std::shared_ptr<CorrectionWatchPort> watcher = std::make_shared<NoCorrectionWatch>();
        // Without one a new version of the last dictation goes to the clipboard.
        std::shared_ptr<ReplacerPort> replacer {};
        // Snippet cues of a result to the snippet texts a transform must keep.
        std::function<std::vector<std::string>(const std::vector<std::string>&)> snippetTexts
            = [](const std::vector<std::string>&) { return std::vector<std::string>(); };
        std::shared_ptr<NoticePort> notices = std::make_shared<NoNotices>();
        std::function<std::string()> talkShortcut = [] { return std::string(); };
        std::function<std::int64_t()> lifetimeWords = [] { return std::int64_t {0}; };
        // Asks the application to forget the keys it believes held.
        std::function<void()> onKeysStuck = [] {};
        // Without one the controller keeps its history in memory.
        std::shared_ptr<HistoryPort> history {};
        std::function<bool()> localStorageNever = [] { return false; };
        std::shared_ptr<KeyPresserPort> keyPresser = std::make_shared<NoKeyPresser>();
        std::shared_ptr<SoundPlayerPort> sounds = std::make_shared<SilentSoundPlayer>();
        std::shared_ptr<SpokenEnterSettingsPort> spokenEnter = std::make_shared<NoSpokenEnterSettings>();
        std::shared_ptr<MuteControllerPort> muting = std::make_shared<NoMuting>();
        std::function<SoundSettings()> soundSettings = [] { return SoundSettings::desktopDefaults; };
        std::shared_ptr<MicrophoneManagerPort> microphones = std::make_shared<NoMicrophoneChoice>();
        std::shared_ptr<ContextCapturePort> context = std::make_shared<NoContextCapture>();
        std::function<void(const std::string&)> diagnose = [](const std::string&) {};
        // Whether a transform started elsewhere is still running.
        std::function<bool()> transformRunning = [] { return false; };
        // Without one transforms are off: no automatic transform, no other chip.
        std::shared_ptr<TransformPort> transformer {};
        // The transform to apply after each dictation, if any.
        std::function<std::optional<std::string>()> autoApply = [] { return std::optional<std::string>(); };
        std::function<void(const TransformChange&)> onTransformed = [](const TransformChange&) {};
        // Told of each delivered dictation; none tells no one.
        std::shared_ptr<UsagePort> usage {};
    };

    // The last delivered dictation.
    struct LastDictation {
        std::string id;
        // The text before any style or transform.
        std::string asSpoken;
        // The text now in the field.
        std::string shown;
        ResultChip applied {ResultChip::asSpoken()};
        std::vector<std::string> snippets;
        AppContext context;
        std::optional<std::string> entryId;

        bool operator==(const LastDictation&) const = default;
    };

    // A decoded result waiting for delivery or for its automatic transform.
    struct PendingResult {
        std::string id;
        // With a spoken press-Enter already removed.
        std::string text;
        std::string asSpoken;
        Quality quality {Quality::clean};
        InsertMode insert {InsertMode::paste};
        std::vector<std::string> snippets;
        StyleResult style;
        std::optional<SpokenEnter::Match> enter;
        std::optional<std::string> entryId;

        bool operator==(const PendingResult&) const = default;
    };

    explicit DictationController(Collaborators collaborators);
    ~DictationController();
    DictationController(const DictationController&) = delete;
    DictationController& operator=(const DictationController&) = delete;

    // The one entry point: handles the event to the end before returning.
    void handle(const ControllerEvent& event);

    State state() const;
    // A talk key's press is held back until the cancel under way ends, then
    // replayed: the stream the capture armed at the press stays for its start.
    bool holdsPressBack() const { return m_pressWhileStopping.has_value(); }
    // Whether the tick has work to time: a dictation under way, or the result
    // chips still to come back after a switch.
    bool awaitsTick() const { return state() != State::idle || m_switchedAt.has_value() || m_heldNotice.has_value(); }
    // Told of every change of `state`, never of a write of the same value.
    void setOnStateChange(std::function<void(State)> action) { m_onStateChange = std::move(action); }
    const std::optional<LastDictation>& last() const { return m_last; }
    // Another part replaced the last dictation in its field (command mode, a transform).
    void replaceLastShown(const std::string& text)
    {
        if (m_last)
            m_last->shown = text;
    }
    // The target of the current or last dictation.
    const AppContext& currentContext() const { return m_context; }
    // Runs the action once no cancel is under way; dropped unless idle or cancelling.
    void runAfterCancel(std::function<void()> action);

    void pasteLast();
    bool canPasteLast() const;
    void copyLast();
    // Sends a recording chosen in the history again; the reply is only stored.
    void resendFromHistory(const RetryTarget& target, const AppContext& context);
    void retryLastRecording();
    void signedOut();
    void forgetAccount();
    void forgetHistorySession();

    // The press-Enter shortcut: one synthetic Return with these modifiers.
    void pressEnter(const std::set<Modifier>& extraModifiers);

private:
    struct PressWhileStopping {
        TimePoint pressedAt;
        std::optional<TimePoint> releasedAt;
        // The hold by the key events' own stamps, where the release had them.
        std::optional<Seconds> heldFor;
    };
    struct StopWaiting {
        TimePoint since;
        std::function<void()> finish;
    };
    struct CancelAfterStop {
        CancelledBy by {CancelledBy::otherMeans};
        double duration {0};
    };
    struct PendingEnter {
        std::string trigger;
        AppContext context;
    };
    struct PendingRewrite {
        std::string id;
        ResultChip target;
    };
    struct PendingAuto {
        std::string id;
        std::string transform;
        TimePoint since;
        PendingResult result;
    };
    enum class Outcome { inserted, copied, error, nothing };
    // Whether the service is told to drop the dictation.
    enum class CancelFrame { send, skip };
    // Whether a stop ends the capture where the key tap saw the talk key let go.
    enum class StopPoint { now, keyRelease };
    // Whether a delivery counts in the metrics.
    enum class Metric { record, skip };
    // A recording sent again after its reply failed, or sent for the first time.
    enum class Attempt { first, retry };

    // Every state of a dictation. A stop waits for the capture to confirm it;
    // what follows was decided as it began (send the recording, end a cancel,
    // or end with the service's refusal), and the stopping states record what
    // came meanwhile. `State` folds the four into `stopping`.
    enum class Phase {
        idle,
        listening,
        stopping,
        // The stop ends in a cancel: the user cancelled after the release (the
        // cancel waits in `m_cancelAfterStop`), or the stop itself is a cancel.
        stoppingCancelled,
        // The service asked for an update meanwhile: its notice ends the dictation.
        stoppingRefused,
        stoppingCancelledRefused,
        processing,
    };
    static State stateOf(Phase phase);
    static bool cancelled(Phase phase)
    {
        return phase == Phase::stoppingCancelled || phase == Phase::stoppingCancelledRefused;
    }
    static bool refused(Phase phase)
    {
        return phase == Phase::stoppingRefused || phase == Phase::stoppingCancelledRefused;
    }

    void setPhase(Phase phase);
    void show(const IndicatorState& state);
    void showNotice(const Notice& notice);
    // The notice after a miss: the text was copied, and the keys that paste
    // it in the application typed into are named.
    Notice copiedNotice() const;
    void showStillWriting();
    bool transformCheck();
    void play(UISound sound);
    void sendStart();
    void sendStop();
    void sendCancel();
    std::size_t recordedBytes() const;
    AppMetric metric(std::string_view outcome) const;
    void recordCancelled();

    // The listening road.
    void beginListening(UISound sound);
    void resetForNewDictation();
    void startSession();
    // The new dictation's id, recording and limits, and the text context's read begun.
    void beginSession();
    // The application in front, which the start and the delivery are for.
    void nameTarget();
    void collectTextContext();
    void showListening();
    void finishListening();
    void stopAudio(std::function<void()> continuation, StopPoint point = StopPoint::now);
    void afterAudioStopped();
    void abortListening(std::optional<Notice> notice, CancelFrame frame, std::function<void()> then);
    void endAbort(const std::optional<Notice>& notice, CancelFrame frame, const std::function<void()>& then);
    void refusedWhileListening();
    void endRefused();
    void runAfterCancelActions();
    void onStopping();
    void onProcessing();
    void handleSignal(ControllerEvent::Signal signal);
    // The talk key went up; `heldFor` as ControllerEvent::KeyReleased has it.
    void releaseTalkKey(TimePoint now, std::optional<Seconds> heldFor);

    // Hands-free and the recording limits.
    void apply(const HandsFreeTracker::Outputs& outputs);
    void restartAfterTap();
    void offerDontTap();
    void startPressedWhileStopping();
    // Gives up the press held back, if any, and the stream armed for it.
    void forgetPressWhileStopping();
    void checkRecordingLimits();
    void offerCancelledByShortcut();

    // Results and delivery.
    void handleServer(const ServerMessage& message);
    void handleResult(const ServerMessage::Result& result);
    void handleError(const ServerMessage::Error& error);
    void resend();
    // Stored as failed so that "retry last recording" can send it again.
    void keepFailedRecording();
    // The chip in effect when no transform ran.
    static ResultChip untransformed(const PendingResult& result);
    void deliverPractice(const std::string& text, InsertMode insert);
    std::optional<std::string> autoApplyTransform(const PendingResult& result) const;
    void startAutoApply(const std::string& transform, const PendingResult& result);
    void finishAutoApply(const std::string& id, const TransformOutcome& outcome);
    void deliver(const PendingResult& result, const std::string& shown, const ResultChip& applied,
        const std::optional<Notice>& failure, const std::optional<TransformChange>& change, Metric counting);
    void applyChip(const ResultChip& chip);
    void finishRewrite(const std::string& id, const TransformOutcome& outcome);
    bool applyReplacement(const std::string& text, const ResultChip& target);
    void returnToChipsIfDue();
    // The texts of pastes never fetched go to the clipboard with the notice
    // a paste that did not land gets.
    // A paste never fetched: the dictation is not in the field.
    void notFetched(const ControllerEvent::PasteNotFetched& missed);
    // The copy notice of a paste never fetched, held while a dictation ran:
    // shown once that dictation is over, if its text is on the clipboard then.
    void showHeldCopiedNotice();
    void requestTransform(const TransformRequest& request);
    std::vector<std::string> snippetTexts(const std::vector<std::string>& cues) const;
    std::int64_t durationMs() const;

    // Cancel, recovery and resend.
    // Quiet while a press or an action waits for the cancel to finish.
    CancelReply cancelReply() const;
    void cancelListening(CancelledBy by);
    void cancelWhileStopping(CancelledBy by);
    void cancelProcessing(CancelledBy by);
    void dropProcessing();
    void undoCancel();
    void endKeepingCapture(const Notice& notice);
    void keepDisconnectedCapture(const Notice& notice, double duration);
    void resendSaved(const RetryTarget& target, Attempt attempt, const std::optional<AppContext>& context);
    void paste(const LatestDictation& latest);
    // A Paste last transcript asked while a delivery ran, once that delivery
    // is over: pasted only where its text did not land.
    void pasteAskedMeanwhile(bool landed);
    void insertAfterDisconnect();

    // Spoken press-Enter.
    void afterSpokenEnter(const SpokenEnter::Match& match);
    void answerPressEnter(bool keepOn);

    Collaborators m_ports;
    std::unique_ptr<CancelRecovery> m_cancels;
    // Callbacks handed to the ports do nothing once the controller is gone.
    AliveGuard m_guard;

    Phase m_phase {Phase::idle};
    std::function<void(State)> m_onStateChange;

    HandsFreeTracker m_hands;
    std::optional<PressWhileStopping> m_pressWhileStopping;
    std::vector<std::function<void()>> m_afterCancelActions;
    std::optional<StopWaiting> m_stopWaiting;
    int m_stopSerial {0};
    bool m_discardCapture {false};
    std::string m_currentId;
    AppContext m_context;
    std::optional<TextContext> m_textContext;
    std::shared_ptr<PendingContext> m_pendingText;
    TimePoint m_startedAt {};
    // Set while a release of the talk key is being applied.
    StopPoint m_stopPoint {StopPoint::now};
    // Between the capture's start and the "start" sent: chunks are kept, and sent after it.
    bool m_starting {false};
    TimePoint m_releasedAt {};
    TimePoint m_processingSince {};
    std::vector<Bytes> m_recording;
    double m_recordedDuration {0};
    bool m_retried {false};
    std::optional<std::string> m_retryOf;
    bool m_historyOnly {false};
    RecordingLimits m_limits {TimePoint {}};
    bool m_stoppedAtLimit {false};
    std::optional<CancelAfterStop> m_cancelAfterStop;
    std::optional<RetryTarget> m_disconnectedCapture;
    std::optional<PendingEnter> m_pendingEnter;
    std::optional<TimePoint> m_stillWritingSince;
    Notice m_refusal {NoticeKind::updateRequired};
    std::optional<PendingRewrite> m_pendingRewrite;
    std::optional<PendingAuto> m_pendingAuto;
    std::optional<TimePoint> m_lastAutoApplyAt;
    std::optional<PendingResult> m_undoResult;
    std::optional<TimePoint> m_switchedAt;
    std::optional<LastDictation> m_last;
    // A paste never fetched left its text on the clipboard while a dictation
    // ran: the notice waits until it is over, and goes if that dictation's
    // own text took the clipboard, or its own notice showed.
    struct HeldNotice {
        std::string text;
        Notice notice;
    };
    std::optional<HeldNotice> m_heldNotice;
    // A dictation's text is being delivered. The typing runs the event loop:
    // an answer to another attempt of it, or the time-out of the attempt that
    // answered, may come meanwhile, and must neither deliver nor fail it again.
    bool m_delivering {false};
    bool m_pasteLastAsked {false};
};

} // namespace zorvi
