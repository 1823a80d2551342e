#include "Routing/EngineEvents.h"

#include "Command/CommandController.h"
#include "Dictation/DictationScenario.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Twins/InMemoryRewriter.h"
#include "Twins/InMemorySelection.h"
#include "Twins/InMemoryViewChanges.h"
#include "Twins/ScriptedKeyTap.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using ::testing::ElementsAre;

// The real dictation controller and command mode on separate audio twins, so
// that where a chunk went shows in which one recorded it.
class EngineEventsTest : public DictationScenario {
protected:
    EngineEventsTest()
    {
        at(0);
        commandAudio->confirmStopsAtOnce(true);
        command = std::make_unique<CommandController>(CommandController::Collaborators {
            .audio = commandAudio,
            .server = server,
            .indicator = indicator,
            .rewriter = std::make_shared<InMemoryRewriter>(),
            .selection = std::make_shared<InMemorySelection>(),
            .preview = std::make_shared<InMemoryViewChanges>(),
            .inserter = inserter,
            .frontmost = frontmost,
            .replacer = replacer,
            // Command mode rewrites the last dictation when nothing is selected.
            .lastDictation = [] { return std::optional<std::string>("the last words"); },
            .lastDictationProtected = [] { return std::vector<std::string>(); },
            .onLastReplaced = [](const std::string&) {},
            .isKeyHeld = [] { return true; },
            .now = [this] { return clock; },
            .newId = [this] { return "command-" + std::to_string(++commandIds); },
        });
        events = std::make_unique<EngineEvents>(controller(), *command, monitor,
            EngineEvents::TickSteps {
                .transforms = [this] { steps.push_back("transforms"); },
                .historyStore
                = [this] { steps.push_back(std::string("history, busy=") + (monitor.dictationBusy() ? "1" : "0")); },
                .historySync = [this] { steps.push_back("sync"); },
                .devices = {[this] { steps.push_back("muting"); }, [this] { steps.push_back("microphones"); }},
                .restartWhenIdle = [this] { steps.push_back("restart"); },
                .awaiting = {[this] { return partAwaits; }, {}},
            });
    }

    std::shared_ptr<InMemoryAudio> commandAudio = std::make_shared<InMemoryAudio>();
    ScriptedKeyTap tap;
    HotkeyMonitor monitor {tap, std::make_shared<InjectedKeys>(), [](std::function<void()> work) { work(); }};
    std::unique_ptr<CommandController> command;
    std::unique_ptr<EngineEvents> events;
    std::vector<std::string> steps;
    bool partAwaits {false};
    int commandIds {0};
};

TEST_F(EngineEventsTest, AudioGoesToCommandModeWhileItIsActiveAndToTheDictationOtherwise)
{
    press(0);
    events->audioChunk(Bytes(3200, 1));
    handle(Signal::escape);
    ASSERT_EQ(controller().state(), State::idle);

    command->handle(CommandEvent {CommandEvent::KeyDown {}});
    ASSERT_TRUE(command->isActive()) << ::testing::PrintToString(shown());
    const auto sentBefore = server->audio().size();
    events->audioChunk(Bytes(3200, 2));
    ASSERT_EQ(server->audio().size(), sentBefore + 1);
    EXPECT_EQ(server->audio().back(), Bytes(3200, 2)) << "command mode sent it";

    // An audio error during command mode is dropped: the dictation never hears of it.
    events->audioError("engine_config_change");
    EXPECT_EQ(controller().state(), State::idle);
    EXPECT_FALSE(showed(IndicatorState::notice(Notice::micProblem("engine_config_change"))));
}

TEST_F(EngineEventsTest, EverySocketMessageReachesBothControllers)
{
    command->handle(CommandEvent {CommandEvent::KeyDown {}});
    const std::string commandStart = server->messages().back()["id"];
    // The dictation ignores a result for another id; command mode takes it as its instruction.
    events->serverMessage(ServerMessage {ServerMessage::Result {commandStart, "make it shorter"}});
    EXPECT_TRUE(command->isActive());

    dictate(1, 2);
    ASSERT_EQ(controller().state(), State::processing);
    events->serverMessage(ServerMessage {ServerMessage::Result {startedId(), "delivered"}});
    EXPECT_EQ(controller().state(), State::idle);
}

// The busy flag is written after the dictation's own tick, so a time-out
// that ends a dictation on this tick frees the tap on this tick too.
TEST_F(EngineEventsTest, TheTickRunsEveryStepInItsOrder)
{
    dictate(0, 1);
    ASSERT_EQ(controller().state(), State::processing);
    // No reply: the first time-out sends the recording again, the second gives up.
    double now = 1;
    for (int attempt = 0; attempt < 3 && controller().state() != State::idle; ++attempt) {
        monitor.setDictationBusy(true);
        steps.clear();
        now += DictationController::processingTimeout.count() * 4;
        at(now);
        events->tick();
    }
    ASSERT_EQ(controller().state(), State::idle);
    EXPECT_THAT(steps, ElementsAre("transforms", "history, busy=0", "sync", "muting", "microphones", "restart"));
}

// At rest the tick may come seldom: never while a dictation, command mode or
// another part has something to time, and again once the last of them is done.
TEST_F(EngineEventsTest, AtRestOnlyWhileNothingIsToBeTimed)
{
    EXPECT_TRUE(events->atRest());

    press(0);
    EXPECT_FALSE(events->atRest()) << "listening";
    release(1);
    EXPECT_FALSE(events->atRest()) << "processing";
    events->serverMessage(ServerMessage {ServerMessage::Result {startedId(), "delivered"}});
    ASSERT_EQ(controller().state(), State::idle);
    EXPECT_TRUE(events->atRest()) << "delivered";

    command->handle(CommandEvent {CommandEvent::KeyDown {}});
    ASSERT_TRUE(command->isActive());
    EXPECT_FALSE(events->atRest()) << "command mode";
    command->handle(CommandEvent {CommandEvent::Cancel {}});
    ASSERT_FALSE(command->isActive());
    EXPECT_TRUE(events->atRest());

    partAwaits = true;
    EXPECT_FALSE(events->atRest()) << "a part awaits its tick";
    partAwaits = false;
    EXPECT_TRUE(events->atRest());
}

} // namespace
} // namespace zorvi
