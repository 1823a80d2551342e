// Starting the real application on the private desktop of
// Tests/EndToEnd/with-desktop-and-sound.sh (`make bench`), in the local
// environment with the stand-in service as its built-in server, with a tray
// host's watcher on the session bus. Per start it measures the process start
// to the event loop running with everything built ("application: running"),
// to the tray item registered with the watcher, and to the dictation socket
// ready (which includes the built-in server's 1.5 s head start); the
// processor time the process used until the socket was ready; and, once it
// has rested 2 s after that, its resident memory and the shared objects it
// has mapped. Times are taken on a polling loop, about 1 ms fine; each start
// ends with SIGTERM.
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Desktop/StandInTrayWatcher.h"
#include "Percentile.h"
#include "ProcessReadings.h"
#include "QtBenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// The distinct shared objects in /proc/<pid>/maps.
int sharedObjects(qint64 pid)
{
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return 0;
    std::set<std::string> objects;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype path = line.indexOf('/');
        if (path < 0)
            continue;
        const QByteArray file = line.mid(path);
        if (file.endsWith(".so") || file.contains(".so."))
            objects.insert(file.toStdString());
    }
    return static_cast<int>(objects.size());
}

void spread(benchmark::State& state, const std::string& name, const std::vector<double>& samples)
{
    state.counters[name + "_min"] = *std::min_element(samples.begin(), samples.end());
    state.counters[name + "_median"] = bench::percentile(samples, 0.5);
    state.counters[name + "_max"] = *std::max_element(samples.begin(), samples.end());
}

void appStart(benchmark::State& state)
{
    test::StandInServer::installInto(
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Zorvi/server")));
    test::RunningTrayWatcher tray;
    if (!tray.watcher()) {
        state.SkipWithError("the tray watcher's name was taken: run it through with-desktop-and-sound.sh");
        return;
    }
    std::vector<double> toRunning;
    std::vector<double> toTray;
    std::vector<double> toSocketReady;
    std::vector<double> processorToReady;
    std::vector<double> resident;
    std::vector<double> objects;
    for (auto _ : state) {
        const qsizetype itemsBefore = tray.watcher()->registeredItems().size();
        QProcess app;
        QByteArray output;
        app.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&app, &QProcess::readyRead, [&] { output += app.readAll(); });
        const Clock::time_point started = Clock::now();
        app.start(QStringLiteral(ZORVI_EXECUTABLE), QStringList());
        // One loop watches all three: the tray item registers during the launch, before "running".
        std::optional<Clock::time_point> running;
        std::optional<Clock::time_point> trayShown;
        std::optional<Clock::time_point> ready;
        double processor = 0;
        const bool arrived = test::waitUntil(
            [&] {
                if (!trayShown && tray.watcher()->registeredItems().size() > itemsBefore)
                    trayShown = Clock::now();
                if (!running && output.contains("application: running"))
                    running = Clock::now();
                if (!ready && output.contains("dictation socket: ready")) {
                    ready = Clock::now();
                    processor = 1000 * bench::processorSeconds(app.processId());
                }
                return running && trayShown && ready;
            },
            30000);
        if (!arrived) {
            state.SkipWithError(!running ? "the application did not start: run it through with-desktop-and-sound.sh"
                    : !ready             ? "the dictation socket never became ready"
                                         : "the tray item never registered");
            return;
        }
        toRunning.push_back(milliseconds(*running - started));
        toTray.push_back(milliseconds(*trayShown - started));
        toSocketReady.push_back(milliseconds(*ready - started));
        processorToReady.push_back(processor);
        state.SetIterationTime(std::chrono::duration<double>(*ready - started).count());
        test::waitUntil([] { return false; }, 2000);
        resident.push_back(bench::residentKiB(app.processId()) / 1024);
        objects.push_back(sharedObjects(app.processId()));

        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        // Long: a loaded machine can keep the ending process off the processor
        // for many seconds, and the start, not the end, is measured here.
        if (!app.waitForFinished(60000)) {
            app.kill();
            state.SkipWithError("the application did not end on SIGTERM");
            return;
        }
    }
    if (toRunning.empty())
        return;
    state.counters["running_median_ms"] = bench::percentile(toRunning, 0.5);
    state.counters["running_p95_ms"] = bench::percentile(toRunning, 0.95);
    state.counters["socket_ready_median_ms"] = bench::percentile(toSocketReady, 0.5);
    state.counters["socket_ready_p95_ms"] = bench::percentile(toSocketReady, 0.95);
    spread(state, "tray_ms", toTray);
    spread(state, "cpu_to_socket_ready_ms", processorToReady);
    spread(state, "rest_resident_MiB", resident);
    spread(state, "shared_objects", objects);
}
BENCHMARK(appStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QCoreApplication>(argc, argv);
}
