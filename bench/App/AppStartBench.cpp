// Starting the real application on the private desktop of
// Tests/EndToEnd/with-desktop-and-sound.sh (`make bench`), in the local
// environment with the stand-in service as its built-in server. Per start it
// measures the process start to the event loop running with everything built
// ("application: running"), the process start to the dictation socket ready
// (which includes the built-in server's 1.5 s head start), and the resident
// memory once the socket is ready. Times are taken on a polling loop, about
// 1 ms fine; each start ends with SIGTERM.
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Percentile.h"
#include "QtBenchmarkMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <vector>

namespace zorvi {
namespace {

using Clock = std::chrono::steady_clock;

double milliseconds(Clock::duration span)
{
    return std::chrono::duration<double, std::milli>(span).count();
}

// VmRSS of /proc/<pid>/status, in MiB; 0 when unreadable.
double residentMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toDouble() / 1024.0;
    }
    return 0;
}

void appStart(benchmark::State& state)
{
    test::StandInServer::installInto(
        QDir(qEnvironmentVariable("XDG_DATA_HOME")).filePath(QStringLiteral("Zorvi/server")));
    std::vector<double> toRunning;
    std::vector<double> toSocketReady;
    std::vector<double> resident;
    for (auto _ : state) {
        QProcess app;
        QByteArray output;
        app.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&app, &QProcess::readyRead, [&] { output += app.readAll(); });
        const Clock::time_point started = Clock::now();
        app.start(QStringLiteral(ZORVI_EXECUTABLE), QStringList());
        if (!test::waitUntil([&] { return output.contains("application: running"); }, 30000)) {
            state.SkipWithError("the application did not start: run it through with-desktop-and-sound.sh");
            return;
        }
        const Clock::time_point running = Clock::now();
        if (!test::waitUntil([&] { return output.contains("dictation socket: ready"); }, 30000)) {
            state.SkipWithError("the dictation socket never became ready");
            return;
        }
        const Clock::time_point ready = Clock::now();
        toRunning.push_back(milliseconds(running - started));
        toSocketReady.push_back(milliseconds(ready - started));
        resident.push_back(residentMiB(app.processId()));
        state.SetIterationTime(std::chrono::duration<double>(ready - started).count());

        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        if (!app.waitForFinished(5000)) {
            app.kill();
            state.SkipWithError("the application did not end on SIGTERM");
            return;
        }
    }
    state.counters["running_median_ms"] = bench::percentile(toRunning, 0.5);
    state.counters["running_p95_ms"] = bench::percentile(toRunning, 0.95);
    state.counters["socket_ready_median_ms"] = bench::percentile(toSocketReady, 0.5);
    state.counters["socket_ready_p95_ms"] = bench::percentile(toSocketReady, 0.95);
    state.counters["resident_median_MiB"] = bench::percentile(resident, 0.5);
}
BENCHMARK(appStart)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace zorvi

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QCoreApplication>(argc, argv);
}
