// Capture costs against the private sound server of with-sound-server.sh,
// while a tone plays into the virtual microphones: the time from start() to
// the first chunk, and the CPU time the whole process spends per minute of
// captured audio (the server's own thread included).
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/PulseConnection.h"
#include "QtBenchmarkMain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>

namespace {

using namespace zorvi;
using namespace zorvi::app;

// Plays a minute of noise-free tone into a feed sink until destroyed, then ends the player by its PID.
class Feed {
public:
    explicit Feed(const QString& sink)
    {
        const QString tone = m_folder.filePath("tone.wav");
        QProcess::execute("sox", {"-n", "-r", "16000", "-c", "1", "-b", "16", tone, "synth", "60", "sine", "440"});
        m_player.start("paplay", {"-d", sink, tone});
        m_player.waitForStarted(5000);
    }
    ~Feed()
    {
        m_player.kill();
        m_player.waitForFinished(5000);
    }

private:
    QTemporaryDir m_folder;
    QProcess m_player;
};

double processCpuSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// A capture of one source while a tone plays into its feed sink.
struct Rig {
    Rig(const char* sink, const char* source)
        : feed(sink)
    {
        const auto found = connection->sourceNamed(source);
        const std::uint32_t device = found ? found->index : 0;
        capture.setWantedDevice([device] { return device; });
    }

    Feed feed;
    std::shared_ptr<PulseConnection> connection {std::make_shared<PulseConnection>()};
    AudioCapture capture {connection, Diagnostics::silent()};
};

void startToFirstChunk(benchmark::State& state, const char* sink, const char* source)
{
    Rig rig(sink, source);
    AudioCapture& capture = rig.capture;
    bool chunk = false;
    for (auto _ : state) {
        chunk = false;
        QEventLoop loop;
        capture.setOnChunk([&](const Bytes&) {
            chunk = true;
            loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        const auto started = std::chrono::steady_clock::now();
        capture.start();
        loop.exec();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        capture.stopNow();
        if (!chunk)
            state.SkipWithError("no chunk within 10 s");
    }
}

void cpuPerMinute(benchmark::State& state, const char* sink, const char* source)
{
    Rig rig(sink, source);
    AudioCapture& capture = rig.capture;
    std::size_t bytes = 0;
    capture.setOnChunk([&](const Bytes& chunk) { bytes += chunk.size(); });
    double cpu = 0;
    for (auto _ : state) {
        bytes = 0;
        const double before = processCpuSeconds();
        capture.start();
        QEventLoop loop;
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        capture.stopNow();
        cpu = processCpuSeconds() - before;
    }
    // 32 bytes are a millisecond of 16 kHz mono 16-bit audio.
    const double audioSeconds = static_cast<double>(bytes) / 32000.0;
    state.counters["audio_s"] = audioSeconds;
    state.counters["cpu_ms_per_audio_min"] = audioSeconds > 0 ? cpu * 1000.0 * 60.0 / audioSeconds : 0;
}

BENCHMARK_CAPTURE(startToFirstChunk, mono16k, "mic_feed", "usb_mic")->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(startToFirstChunk, stereo48k, "wide_feed", "builtin_mic")->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(cpuPerMinute, mono16k, "mic_feed", "usb_mic")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cpuPerMinute, stereo48k, "wide_feed", "builtin_mic")->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QCoreApplication>(argc, argv);
}
