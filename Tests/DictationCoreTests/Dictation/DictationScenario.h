#pragma once

#include "Audio/MuteControllerPort.h"
#include "Dictation/DictationController.h"
#include "Dictation/UserDefaultsSpokenEnterSettings.h"
#include "Indicator/IndicatorState.h"
#include "Output/ContextCapturePort.h"
#include "Ports/AppMetric.h"
#include "Ports/MicrophoneManagerPort.h"
#include "Ports/UsagePort.h"
#include "StandIns/NoContextCapture.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Support/Json.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryCorrectionWatch.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryHistory.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryKeyPresser.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryNotices.h"
#include "Twins/InMemoryReplacer.h"
#include "Twins/InMemoryServer.h"
#include "Twins/InMemoryTransformer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of the
// type it prints. The text goes in brackets after the kind name, and a notice without text prints
// the name alone.
inline void PrintTo(const Notice& notice, std::ostream* out)
{
    *out << notice.kindName();
    if (!notice.text().empty())
        *out << "(" << notice.text() << ")";
}

inline void PrintTo(const IndicatorState& state, std::ostream* out)
{
    // Indexed by the numeric value of the state's kind, so the order must match that enum: value 0
    // prints "resultChips" and value 12 "processing". A kind added or moved there needs the same
    // change here, or the wrong name is printed or the read runs past the array.
    static constexpr const char* names[] = {"resultChips", "done", "snippet", "learned", "notice", "warning", "hidden",
        "listening", "listeningLocked", "listeningLockedWarning", "command", "preview", "processing"};
    *out << names[static_cast<int>(state.kind())];
    if (const Notice* notice = state.shownNotice()) {
        *out << " ";
        PrintTo(*notice, out);
    }
}

// Output muting as a list of the calls it received.
class RecordingMuting final : public MuteControllerPort {
public:
    void dictationStarted(const SoundSettings&) override { calls.push_back("started"); }
    void recordingStarted() override { calls.push_back("recording"); }
    void dictationEnded() override { calls.push_back("ended"); }

    // Calls in arrival order, so a test can check the sequence as well as the count. The sound
    // settings passed to dictationStarted are not kept.
    std::vector<std::string> calls;
};

// The usage port as the texts of the dictations it was told of.
class RecordingUsage final : public UsagePort {
public:
    void noteUsage(const DeliveredDictation& dictation) override { texts.push_back(dictation.text); }

    std::vector<std::string> texts;
};

// A microphone manager whose choice the test sets.
class ScriptedMicrophones final : public MicrophoneManagerPort {
public:
    // Hands out a copy of next and leaves it in place, so repeated starts get the same answer
    // until the test assigns another.
    MicStart startChoice() override { return next; }
    void setOnInUseDisconnected(std::function<void()> action) override { onDisconnected = std::move(action); }

    static MicStart open(bool chosenMissing)
    {
        return MicStart {
            MicStart::Open {MicDevice {"mic-1", "Desk Mic", false, true, false, std::nullopt}, chosenMissing}};
    }

    MicStart next = open(false);
    // Holds the action registered through setOnInUseDisconnected, for a test to call when it wants
    // to play a disconnection. It is empty until something registers, and calling an empty
    // std::function throws std::bad_function_call.
    std::function<void()> onDisconnected;
};

// Context capture whose every read finishes in time with the same text.
class ReadyTextContext final : public ContextCapturePort {
public:
    explicit ReadyTextContext(TextContext text)
        : m_text(std::move(text))
    { }
    std::shared_ptr<PendingContext> begin() override
    {
        ++reads;
        // The 50 ms limit runs on the real steady clock, not the story's clock. The read is
        // finished before it is returned, so the caller never has to wait for it.
        auto pending = PendingContext::started(std::chrono::steady_clock::now() + std::chrono::milliseconds(50));
        pending->finish(m_text);
        return pending;
    }

    // Counts calls to begin(), which shows whether and how often context was asked for.
    int reads = 0;

private:
    TextContext m_text;
};

// One shared world for the dictation stories: every port is a twin, the clock
// moves only when a story says so, and ids are "id-1", "id-2", ...
class DictationScenario : public testing::Test {
protected:
    using Signal = ControllerEvent::Signal;
    using State = DictationController::State;

    // A fixed start keeps times identical on every run. Helper times are offsets from it, not from
    // the previous event: at(2) after at(1) means two seconds after t0.
    const TimePoint t0 = fromUnixSeconds(1'700'000'000);
    const AppContext notes {"org.example.Notes", "Draft", std::nullopt, false};
    const AppContext mail {"org.example.Mail", "Inbox", std::nullopt, false};

    // Sets up the twins but does not build the controller, so a test body can still replace ports
    // or set flags first.
    DictationScenario()
    {
        audio->confirmStopsAtOnce(true);
        frontmost->setCurrent(notes);
    }

    DictationController& controller()
    {
        // Built once and then reused, so all events of a story reach the same controller. The
        // state callback is attached right after construction, before any event is handled, so
        // stateChanges starts with the first event's changes.
        if (!m_controller) {
            m_controller = std::make_unique<DictationController>(collaborators());
            m_controller->setOnStateChange([this](State state) { stateChanges.push_back(state); });
        }
        return *m_controller;
    }

    DictationController::Collaborators collaborators()
    {
        // Shared pointers are copied in here, while the lambdas capture this and look at the
        // fixture's fields each time they run. Thus changing notices, contextCapture or
        // controllersOwnHistory after the controller exists does not reach it, but changing
        // permission or transformRunning does.
        return DictationController::Collaborators {
            .audio = audio,
            .server = server,
            .inserter = inserter,
            .indicator = indicator,
            .frontmost = frontmost,
            .network = network,
            .metrics = metrics,
            .now = [this] { return clock; },
            .newId = [this] { return "id-" + std::to_string(++madeIds); },
            .isKeyHeld = [this] { return keyHeld; },
            .permissionProblem = [this] { return permission; },
            .watcher = watcher,
            .replacer = replacer,
            .snippetTexts =
                [](const std::vector<std::string>& cues) {
                    // Gives one text per cue in the same order: the cues "a" and "b" become "text
                    // of a" and "text of b".
                    std::vector<std::string> texts;
                    for (const auto& cue : cues)
                        texts.push_back("text of " + cue);
                    return texts;
                },
            .notices = notices,
            .talkShortcut = [] { return std::string("Right Alt"); },
            .lifetimeWords = [this] { return lifetimeWords; },
            .onKeysStuck = [this] { ++keysStuck; },
            .history = controllersOwnHistory ? nullptr : std::shared_ptr<HistoryPort>(history),
            .localStorageNever = [this] { return storageNever; },
            .keyPresser = keyPresser,
            .sounds = sounds,
            .spokenEnter = spokenEnter,
            .muting = muting,
            .soundSettings = [] { return SoundSettings::desktopDefaults; },
            .microphones = microphones,
            .context = contextCapture,
            .diagnose = [this](const std::string& line) { diagnostics.push_back(line); },
            .transformRunning = [this] { return transformRunning; },
            .transformer = transformer,
            .autoApply = [this] { return autoApply; },
            .onTransformed = [this](const TransformChange& change) { transformChanges.push_back(change); },
            .usage = usage,
        };
    }

    // The clock, in seconds after the story began.
    void at(double seconds) { clock = t0 + std::chrono::round<TimePoint::duration>(Seconds(seconds)); }

    void handle(ControllerEvent event) { controller().handle(std::move(event)); }
    void signal(double seconds, Signal which)
    {
        // The clock moves before the event is handled, so the controller sees the event's own time
        // when it asks for now.
        at(seconds);
        handle(which);
    }
    void press(double seconds) { signal(seconds, Signal::keyDown); }
    void release(double seconds) { signal(seconds, Signal::keyUp); }
    void tick(double seconds) { signal(seconds, Signal::tick); }
    // 100 ms of speech-level audio.
    void chunk(double seconds)
    {
        at(seconds);
        handle(ControllerEvent::AudioChunk {Bytes(3200, 0x40)});
    }
    // Held from `from` to `to` with a chunk every 100 ms in between.
    void dictate(double from, double to)
    {
        press(from);
        // The small margin absorbs rounding in the repeated sum. For dictate(0, 1), ten steps of
        // 0.1 add up to just under 1, which would send an extra chunk at the moment of release;
        // with the margin there are nine, from 0.1 to 0.9.
        for (double time = from + 0.1; time < to - 1e-9; time += 0.1)
            chunk(time);
        release(to);
    }

    // The id of the dictation the service was last told to start.
    std::string startedId() const
    {
        // Kept in a local because sent() returns a new vector per call, and both iterators must
        // come from the same one.
        const std::vector<Json> messages = sent();
        // Searched from the newest message back, so after several dictations the latest start
        // wins. With no start sent, the id is empty.
        for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
            if ((*message)["type"] == "start")
                return (*message)["id"].get<std::string>();
        }
        return {};
    }
    std::vector<Json> sent() const { return server->messages(); }
    std::vector<std::string> sentTypes() const
    {
        std::vector<std::string> types;
        for (const Json& message : sent())
            types.push_back(message["type"].get<std::string>());
        return types;
    }

    // Answers the most recently started dictation at the current clock time. To play a late answer
    // to an earlier one, a story has to build the server event itself with that id.
    void reply(const std::string& text, StyleResult style = {})
    {
        ServerMessage::Result result;
        result.id = startedId();
        result.text = text;
        result.style = std::move(style);
        handle(ControllerEvent::Server {ServerMessage {result}});
    }
    void replyError(const std::string& code, const std::string& message = "Something broke.")
    {
        handle(ControllerEvent::Server {ServerMessage {ServerMessage::Error {startedId(), code, message}}});
    }

    std::optional<IndicatorState> shown() const { return indicator->current(); }
    // Looks through all the states the indicator recorded, so it also finds one that has since
    // been replaced; shown() gives just the current one.
    bool showed(const IndicatorState& state) const
    {
        const auto& states = indicator->states();
        return std::find(states.begin(), states.end(), state) != states.end();
    }
    static IndicatorState notice(NoticeKind kind) { return IndicatorState::notice(kind); }

    std::vector<std::string> outcomes() const
    {
        std::vector<std::string> list;
        for (const AppMetric& record : metrics->records())
            list.push_back(record.outcome);
        return list;
    }

    std::shared_ptr<InMemoryAudio> audio = std::make_shared<InMemoryAudio>();
    std::shared_ptr<InMemoryServer> server = std::make_shared<InMemoryServer>();
    std::shared_ptr<InMemoryInserter> inserter = std::make_shared<InMemoryInserter>();
    std::shared_ptr<InMemoryIndicator> indicator = std::make_shared<InMemoryIndicator>();
    std::shared_ptr<InMemoryFrontmostApp> frontmost = std::make_shared<InMemoryFrontmostApp>();
    std::shared_ptr<InMemoryNetwork> network = std::make_shared<InMemoryNetwork>();
    std::shared_ptr<InMemoryMetrics> metrics = std::make_shared<InMemoryMetrics>();
    std::shared_ptr<InMemoryCorrectionWatch> watcher = std::make_shared<InMemoryCorrectionWatch>();
    std::shared_ptr<InMemoryReplacer> replacer = std::make_shared<InMemoryReplacer>();
    std::shared_ptr<InMemoryNotices> offered = std::make_shared<InMemoryNotices>();
    // The notice port the controller gets; a story may put the real queue here.
    std::shared_ptr<NoticePort> notices = offered;
    // The lambda reads the clock when called, so records follow story time. The clock member is
    // declared further down and is not yet initialized while this line runs.
    std::shared_ptr<InMemoryHistory> history = std::make_shared<InMemoryHistory>([this] { return clock; });
    std::shared_ptr<RecordingUsage> usage = std::make_shared<RecordingUsage>();
    std::shared_ptr<InMemoryKeyPresser> keyPresser = std::make_shared<InMemoryKeyPresser>();
    std::shared_ptr<SilentSoundPlayer> sounds = std::make_shared<SilentSoundPlayer>();
    std::shared_ptr<InMemoryDefaults> defaults = std::make_shared<InMemoryDefaults>();
    // Built from defaults, which must therefore stay declared above it. A story can change the
    // stored settings through that same object.
    std::shared_ptr<UserDefaultsSpokenEnterSettings> spokenEnter
        = std::make_shared<UserDefaultsSpokenEnterSettings>(defaults);
    std::shared_ptr<RecordingMuting> muting = std::make_shared<RecordingMuting>();
    std::shared_ptr<ScriptedMicrophones> microphones = std::make_shared<ScriptedMicrophones>();
    std::shared_ptr<InMemoryTransformer> transformer = std::make_shared<InMemoryTransformer>();
    // No context capture unless a story gives one.
    std::shared_ptr<ContextCapturePort> contextCapture = std::make_shared<NoContextCapture>();

    TimePoint clock = t0;
    int madeIds = 0;
    // Independent of the key events: press() and release() do not touch it, so a story that wants
    // the key reported as up must set it to false.
    bool keyHeld = true;
    std::optional<Notice> permission;
    std::int64_t lifetimeWords = 0;
    int keysStuck = 0;
    bool storageNever = false;
    // The controller keeps its own history store (in memory) instead of the twin.
    bool controllersOwnHistory = false;
    bool transformRunning = false;
    std::optional<std::string> autoApply;
    std::vector<std::string> diagnostics;
    std::vector<TransformChange> transformChanges;
    std::vector<State> stateChanges;

private:
    // Declared last so that it is destroyed first, while the fields its callbacks reach through
    // this still exist.
    std::unique_ptr<DictationController> m_controller;
};

} // namespace zorvi
