/*
 * Times dictations from key press to "ready" and from key release to inserted text, with a real
 * socket to a service on loopback and in-memory twins for audio, indicator and inserter. Key
 * signals and audio go straight into the controller, and the client's messages reach it through
 * `onMessage`. Everything waits in `runUntil`, which turns the Qt event loop until a counter has
 * moved. The controller reads a clock that the benchmark advances by hand, while the samples come
 * from the steady clock.
 */
#include "Dictation/DictationController.h"
#include "Percentile.h"
#include "Adapters/Service/ServerClient.h"
#include "EndToEndSupport/OneMicrophone.h"
#include "AppTestSupport/StandInServer.h"
#include "EndToEndSupport/Tone.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTimer>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <vector>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;
using app::ServerClient;
using app::ServerClientOptions;

// Runs the main loop, sleeping until events arrive, until `done` or 10 s.
template <typename Done> bool runUntil(Done&& done)
{
    // Wakes the loop now and then, so that the deadline is seen when nothing comes.
    QTimer tick;
    tick.start(100);
    const QDeadlineTimer deadline(10000);
    // The condition is tested before the deadline, so one that already holds returns true without
    // turning the loop, and one met by the last events still counts as met.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

double microseconds(Clock::duration duration)
{
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Whole dictations through the dictation controller, the real socket client
// and the stand-in service on loopback: the time from the key press to the
// service's "ready", and from the key release (the "stop" follows the audio)
// to the text at the inserter.
void dictationRoundTrip(benchmark::State& state)
{
    // Declared first and so destroyed last, after the client and the controller that talk to it.
    test::StandInServer server;
    if (!server.isRunning()) {
        state.SkipWithError("the stand-in service did not start");
        return;
    }
    ServerClientOptions options;
    options.deviceId = [] { return std::string("bench-device"); };
    std::shared_ptr<ServerClient> client = ServerClient::forLocalServer(server.port(), server.token(), options);

    // The controller's time moves only where the loop below adds to it. `clock` and `ids` are
    // captured by reference, so they must outlive the controller.
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    auto audio = std::make_shared<InMemoryAudio>();
    audio->confirmStopsAtOnce(true);
    auto inserter = std::make_shared<InMemoryInserter>();
    auto frontmost = std::make_shared<InMemoryFrontmostApp>();
    frontmost->setCurrent(AppContext {"org.example.Notes", "Draft", std::nullopt, false});
    int ids = 0;
    DictationController controller(DictationController::Collaborators {
        .audio = audio,
        .server = client,
        .inserter = inserter,
        .indicator = std::make_shared<InMemoryIndicator>(),
        .frontmost = frontmost,
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = std::make_shared<InMemoryMetrics>(),
        .now = [&clock] { return clock; },
        .newId = [&ids] { return "dictation-" + std::to_string(++ids); },
        .microphones = std::make_shared<test::OneMicrophone>(),
    });
    int readies = 0;
    // Set before `connect`, so that no early message is missed. The controller handles a "ready"
    // in the same call that counts it, so its work is part of the measured time.
    client->onMessage = [&](const ServerMessage& message) {
        readies += std::holds_alternative<ServerMessage::Ready>(message.value);
        controller.handle(ControllerEvent::Server {message});
    };
    client->connect();
    // The connection is open before the first press, so no sample includes setting it up.
    if (!runUntil([&] { return client->isReady(); })) {
        state.SkipWithError("the socket did not open");
        return;
    }

    const Bytes chunk = test::tone(100);
    std::vector<double> startToReady;
    std::vector<double> stopToText;
    for (auto _ : state) {
        // Both counts are taken before the press, so replies from earlier rounds cannot end this
        // round's waits: after two readies, the wait is for a third.
        const int readiesBefore = readies;
        const std::size_t insertedBefore = inserter->insertions().size();
        const auto pressed = Clock::now();
        controller.handle(ControllerEvent::Signal::keyDown);
        if (!runUntil([&] { return readies > readiesBefore; })) {
            state.SkipWithError("no ready");
            return;
        }
        startToReady.push_back(microseconds(Clock::now() - pressed));
        // Ten chunks move the controller's clock by 1 s, and the step after the loop makes the
        // hold 1.1 s, though hardly any real time passes.
        for (int i = 0; i < 10; ++i) {
            clock += std::chrono::milliseconds(100);
            controller.handle(ControllerEvent::AudioChunk {chunk});
        }
        clock += std::chrono::milliseconds(100);
        const auto released = Clock::now();
        controller.handle(ControllerEvent::Signal::keyUp);
        if (!runUntil([&] { return inserter->insertions().size() > insertedBefore; })) {
            state.SkipWithError("no text inserted");
            return;
        }
        stopToText.push_back(microseconds(Clock::now() - released));
        // Puts the next press 2 s after this release on the controller's clock, without a real
        // pause.
        clock += std::chrono::seconds(2);
    }
    // The benchmark's own time covers a whole round, both waits and the audio between them, so the
    // two latencies are reported as counters, in microseconds.
    state.counters["start_ready_median_us"] = bench::percentile(startToReady, 0.5);
    state.counters["start_ready_p95_us"] = bench::percentile(startToReady, 0.95);
    state.counters["stop_text_median_us"] = bench::percentile(stopToText, 0.5);
    state.counters["stop_text_p95_us"] = bench::percentile(stopToText, 0.95);
}
// Real time, because the loop sleeps while it waits and processor time would leave that out. The
// fixed count gives each percentile 300 samples.
BENCHMARK(dictationRoundTrip)->Iterations(300)->UseRealTime()->Unit(benchmark::kMillisecond);

// A socket client for the plain local service, made and dropped without connecting.
void serverClientConstruction(benchmark::State& state)
{
    ServerClientOptions options;
    options.deviceId = [] { return std::string("bench-device"); };
    // The returned pointer is a temporary that ends with the statement, so letting go of the
    // client is timed along with making it.
    for (auto _ : state)
        benchmark::DoNotOptimize(ServerClient::forLocalServer(1, "token", options));
}
BENCHMARK(serverClientConstruction)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace zorvi
