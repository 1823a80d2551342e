// A desktop key binding's talk action, from the start of the process that
// carries it (`zorvi --action=talk-down`, as sway's bindsym runs it) to the
// running instance holding the action: the listening end here is the
// application's own single-instance socket on this process's event loop.
// Needs no display: the later start hands over before it opens any.
#include "AppTestSupport/EventLoop.h"
#include "Percentile.h"
#include "Shell/SingleInstance.h"

#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;

void talkActionHandOver(benchmark::State& state)
{
    QTemporaryDir runtime;
    app::SingleInstance running(QDir(runtime.path()).filePath(QStringLiteral("zorvi")));
    std::optional<Clock::time_point> received;
    running.onArguments = [&](const std::vector<std::string>&) { received = Clock::now(); };
    if (running.claim({"zorvi"}) != app::SingleInstance::Role::primary) {
        state.SkipWithError("the running instance could not listen");
        return;
    }
    // The later start's environment: this one, with the runtime folder the running instance listens in.
    std::vector<std::string> variables {"XDG_RUNTIME_DIR=" + runtime.path().toStdString()};
    for (char** variable = environ; *variable; ++variable)
        if (!std::string_view(*variable).starts_with("XDG_RUNTIME_DIR="))
            variables.emplace_back(*variable);
    std::vector<char*> environment;
    for (std::string& variable : variables)
        environment.push_back(variable.data());
    environment.push_back(nullptr);
    std::string program = ZORVI_EXECUTABLE;
    std::string action = "--action=talk-down";
    char* arguments[] = {program.data(), action.data(), nullptr};

    std::vector<double> handedMs;
    for (auto _ : state) {
        received.reset();
        const Clock::time_point started = Clock::now();
        pid_t pid = 0;
        if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
            state.SkipWithError("zorvi did not start");
            return;
        }
        const bool handed = test::waitUntil([&] { return received.has_value(); }, 10000);
        int status = 0;
        ::waitpid(pid, &status, 0);
        if (!handed || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the action did not reach the running instance");
            return;
        }
        handedMs.push_back(std::chrono::duration<double, std::milli>(*received - started).count());
        state.SetIterationTime(std::chrono::duration<double>(*received - started).count());
    }
    state.counters["handed_min_ms"] = *std::min_element(handedMs.begin(), handedMs.end());
    state.counters["handed_median_ms"] = bench::percentile(handedMs, 0.5);
    state.counters["handed_p95_ms"] = bench::percentile(handedMs, 0.95);
    state.counters["handed_max_ms"] = *std::max_element(handedMs.begin(), handedMs.end());
}
BENCHMARK(talkActionHandOver)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi
