/*
 * Runs a whole dictation through a controller built from in-memory doubles, with the optional
 * collaborators left out, then checks the wrapper that guards the required ones. Events are fed in
 * by hand, and the doubles are read afterwards for what was inserted and measured. The wrapper
 * tests show that an empty pointer or closure throws on construction and that copies keep calling
 * the original target.
 */
#include "Dictation/DictationController.h"
#include "Ports/AppMetric.h"
#include "Support/Json.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryServer.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

namespace zorvi {
namespace {

// Only the required collaborators: every optional one falls back to doing
// nothing, and a whole dictation still reaches the focused field.
TEST(DictationControllerDefaults, DictatesWithOnlyTheRequiredCollaborators)
{
    auto audio = std::make_shared<InMemoryAudio>();
    // With stops confirmed at once, the key release leads straight to processing instead of
    // waiting in the stopping state.
    audio->confirmStopsAtOnce(true);
    auto server = std::make_shared<InMemoryServer>();
    auto inserter = std::make_shared<InMemoryInserter>();
    auto metrics = std::make_shared<InMemoryMetrics>();
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    DictationController controller({
        .audio = audio,
        .server = server,
        .inserter = inserter,
        .indicator = std::make_shared<InMemoryIndicator>(),
        .frontmost = std::make_shared<InMemoryFrontmostApp>(),
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = metrics,
        .now = [&clock] { return clock; },
        .newId = [] { return std::string("id-1"); },
    });

    controller.handle(ControllerEvent::Signal::keyDown);
    ASSERT_EQ(controller.state(), DictationController::State::listening);
    // Ten chunks 100 ms apart make the hold last one second, long enough not to pass for a tap.
    for (int chunk = 0; chunk < 10; ++chunk) {
        clock += std::chrono::milliseconds(100);
        controller.handle(ControllerEvent::AudioChunk {Bytes(3200, 0x40)});
    }
    controller.handle(ControllerEvent::Signal::keyUp);
    ASSERT_EQ(controller.state(), DictationController::State::processing);
    ServerMessage::Result result;
    // This is the id that newId handed to the dictation, so the reply belongs to it.
    result.id = "id-1";
    result.text = "Hello there.";
    controller.handle(ControllerEvent::Server {ServerMessage {result}});

    ASSERT_EQ(inserter->insertions().size(), 1u);
    EXPECT_EQ(inserter->insertions().front().text, "Hello there.");
    EXPECT_EQ(controller.state(), DictationController::State::idle);
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "inserted");
    // Without a history of its own the controller keeps the dictation in memory.
    EXPECT_TRUE(controller.canPasteLast());
}

TEST(DictationControllerDefaults, AnEmptyRequiredCollaboratorIsRefusedAtOnce)
{
    EXPECT_THROW(Required<std::shared_ptr<ServerPort>>(std::shared_ptr<ServerPort>()), std::invalid_argument);
    EXPECT_THROW(Required<Now>(Now {}), std::invalid_argument);
}

TEST(DictationControllerDefaults, ACopiedRequiredClosureCallsTheSameFunction)
{
    int calls = 0;
    Required<std::function<int()>> original(std::function<int()>([&calls] { return ++calls; }));
    Required<std::function<int()>> copy(original);
    // Copying from a const and from a non-const source can pick different constructors in C++, so
    // both are tried. The closures share one counter, hence 1, 2, 3 across the three objects.
    Required<std::function<int()>> fromConst(std::as_const(original));
    EXPECT_EQ(copy(), 1);
    EXPECT_EQ(fromConst(), 2);
    EXPECT_EQ(original(), 3);
}

} // namespace
} // namespace zorvi
