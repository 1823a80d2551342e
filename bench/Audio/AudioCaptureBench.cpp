// Capture costs against the private sound server of with-sound-server.sh,
// while a tone plays into the virtual microphones: the time from start() to
// the first chunk, and the CPU time the whole process spends per minute of
// captured audio (the server's own thread included); and the onset: a click
// played into the microphone at the instant the capture starts, as when the
// user speaks right after pressing the key, must be in the audio delivered.
//
// The CPU rows come in two paces. A feed player that asks for 20 ms of
// latency makes the virtual microphone's null sink render in 5 ms blocks,
// and the server sends each block on at once, whatever the capture asks: 200
// messages a second. A feed that asks for nothing leaves the pace to the
// capture's own fragment request, as a sound card's source does. Beside each
// row its floor: the server's client library alone, recording the same
// source in the fragments a running capture asks for and doing nothing with
// the audio.
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/PulseConnection.h"
#include "QtBenchmarkMain.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <pulse/pulseaudio.h>
#include <vector>

namespace {

using namespace zorvi;
using namespace zorvi::app;

// How the feed player paces the virtual microphone.
enum class Pace { feed5ms, capture };

// Plays a minute of noise-free tone into a feed sink until destroyed, then ends the player by its PID.
// At the feed's pace the player asks for little latency: a real microphone
// delivers at once, but the null sink behind a virtual one renders in blocks
// of seconds unless a stream asks for less, which would measure the sink
// instead of the capture. At the capture's pace the capture's own request is
// that stream.
class Feed {
public:
    explicit Feed(const QString& sink, Pace pace = Pace::feed5ms)
    {
        const QString tone = m_folder.filePath("tone.wav");
        QProcess::execute("sox", {"-n", "-r", "16000", "-c", "1", "-b", "16", tone, "synth", "60", "sine", "440"});
        const QStringList latency = pace == Pace::feed5ms ? QStringList {"--latency-msec=20"} : QStringList {};
        m_player.start("paplay", latency + QStringList {"-d", sink, tone});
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

// A player kept open on a feed sink, asking for little latency, that plays a
// click the moment it is told: a ramp whose every sample tells how long after
// the click's start it was played (the feed, the microphone and a 16 kHz
// mono capture pass samples through unchanged), so the first sample captured
// tells how much of the click's start was lost.
class ClickPlayer {
public:
    static constexpr int clickBase {1000};
    static constexpr std::size_t clickSamples {16 * 300};

    explicit ClickPlayer(const QString& sink)
    {
        m_player.start("pacat",
            {"--playback", "--raw", "--format=s16le", "--rate=16000", "--channels=1", "--latency-msec=10", "-d", sink});
        m_player.waitForStarted(5000);
    }
    ~ClickPlayer()
    {
        m_player.kill();
        m_player.waitForFinished(5000);
    }

    void click()
    {
        std::vector<std::int16_t> samples(clickSamples);
        for (std::size_t index = 0; index < samples.size(); ++index)
            samples[index] = static_cast<std::int16_t>(clickBase + static_cast<int>(index));
        m_player.write(
            reinterpret_cast<const char*>(samples.data()), static_cast<qint64>(samples.size() * sizeof(std::int16_t)));
        m_player.waitForBytesWritten(1000);
    }

private:
    QProcess m_player;
};

// Where the click lies in 16 kHz mono 16-bit audio: the milliseconds of
// audio before it, and those of its start that are missing.
struct ClickFound {
    double offsetMs;
    double lostMs;
};
std::optional<ClickFound> clickIn(const Bytes& pcm)
{
    for (std::size_t at = 0; at + 1 < pcm.size(); at += 2) {
        const auto sample = static_cast<std::int16_t>(pcm[at] | (pcm[at + 1] << 8));
        const int played = sample - ClickPlayer::clickBase;
        if (played >= 0 && played < static_cast<int>(ClickPlayer::clickSamples))
            return ClickFound {static_cast<double>(at / 2) / 16.0, played / 16.0};
    }
    return std::nullopt;
}

double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double processCpuSeconds()
{
    timespec time {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &time);
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_nsec) / 1e9;
}

// A capture of one source while a tone plays into its feed sink.
struct Rig {
    Rig(const char* sink, const char* source, Pace pace = Pace::feed5ms)
        : feed(sink, pace)
    {
        capture.setWantedDevice([found = connection->sourceNamed(source)] { return found; });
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
    std::vector<double> firstChunks;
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
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
        state.SetIterationTime(waited.count());
        firstChunks.push_back(waited.count() * 1000.0);
        capture.stopNow();
        if (!chunk)
            state.SkipWithError("no chunk within 10 s");
    }
    state.counters["first_chunk_median_ms"] = median(firstChunks);
}

// The click is played first and the capture started right after, as the key
// press reaches the capture only after the desktop and the engine passed it
// on: its offset is how far into the audio delivered it begins, and the part
// of its start missing from that audio is the onset lost.
void clickAtKeyDown(benchmark::State& state)
{
    ClickPlayer player(QStringLiteral("mic_feed"));
    std::shared_ptr<PulseConnection> connection = std::make_shared<PulseConnection>();
    AudioCapture capture {connection, Diagnostics::silent()};
    capture.setWantedDevice([found = connection->sourceNamed("usb_mic")] { return found; });
    // The player's stream settles before the first click.
    {
        QEventLoop settle;
        QTimer::singleShot(500, &settle, &QEventLoop::quit);
        settle.exec();
    }
    std::vector<double> offsets;
    std::vector<double> lost;
    std::vector<double> firstChunks;
    int heard = 0;
    int played = 0;
    for (auto _ : state) {
        Bytes audio;
        std::optional<double> firstChunk;
        QEventLoop loop;
        const auto started = std::chrono::steady_clock::now();
        capture.setOnChunk([&](const Bytes& chunk) {
            if (!firstChunk)
                firstChunk
                    = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
            audio.insert(audio.end(), chunk.begin(), chunk.end());
            if (audio.size() >= 32 * 400)
                loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        player.click();
        capture.start();
        loop.exec();
        capture.stopNow();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        ++played;
        if (firstChunk)
            firstChunks.push_back(*firstChunk);
        if (const auto found = clickIn(audio)) {
            ++heard;
            offsets.push_back(found->offsetMs);
            lost.push_back(found->lostMs);
        }
        QEventLoop rest;
        QTimer::singleShot(400, &rest, &QEventLoop::quit);
        rest.exec();
    }
    state.counters["clicks_heard"] = played ? static_cast<double>(heard) / played : 0;
    state.counters["click_offset_median_ms"] = median(offsets);
    state.counters["click_offset_max_ms"] = offsets.empty() ? 0 : *std::max_element(offsets.begin(), offsets.end());
    state.counters["click_lost_median_ms"] = median(lost);
    state.counters["click_lost_max_ms"] = lost.empty() ? 0 : *std::max_element(lost.begin(), lost.end());
    state.counters["first_chunk_median_ms"] = median(firstChunks);
}

// The floor of a capture's processor time: the server's client library
// recording the source in the fragments of a capture past its onset, each
// fragment taken and dropped untouched. Counts the bytes it was handed.
class BareRecording {
public:
    BareRecording(PulseConnection& connection, const PulseDevice& source)
        : m_connection(connection)
    {
        pa_sample_spec spec {};
        spec.format = PA_SAMPLE_S16LE;
        spec.rate = source.rate;
        spec.channels = source.channels;
        if (source.sampleFormat != "s16le")
            spec.format = PA_SAMPLE_FLOAT32LE;
        PulseConnection::Lock lock(connection);
        m_stream = pa_stream_new(connection.context(), "Floor", &spec, nullptr);
        pa_stream_set_read_callback(m_stream, &BareRecording::readable, this);
        pa_stream_set_state_callback(
            m_stream, [](pa_stream*, void* data) { static_cast<BareRecording*>(data)->m_connection.signal(); }, this);
        pa_buffer_attr attributes {};
        attributes.maxlength = static_cast<std::uint32_t>(-1);
        attributes.fragsize = static_cast<std::uint32_t>(pa_usec_to_bytes(AudioCapture::runningFragmentUsec, &spec));
        pa_stream_connect_record(m_stream, source.name.c_str(), &attributes,
            static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE));
        while (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)) && pa_stream_get_state(m_stream) != PA_STREAM_READY)
            connection.wait();
        m_bytesPerSecond = static_cast<double>(pa_bytes_per_second(&spec));
    }
    ~BareRecording()
    {
        PulseConnection::Lock lock(m_connection);
        pa_stream_set_read_callback(m_stream, nullptr, nullptr);
        pa_stream_set_state_callback(m_stream, nullptr, nullptr);
        pa_stream_disconnect(m_stream);
        pa_stream_unref(m_stream);
    }
    BareRecording(const BareRecording&) = delete;
    BareRecording& operator=(const BareRecording&) = delete;

    // Seconds of audio handed over so far.
    double seconds() const { return static_cast<double>(m_bytes.load()) / m_bytesPerSecond; }

private:
    static void readable(pa_stream* stream, std::size_t, void* data)
    {
        auto* self = static_cast<BareRecording*>(data);
        while (pa_stream_readable_size(stream) > 0) {
            const void* bytes = nullptr;
            std::size_t length = 0;
            if (pa_stream_peek(stream, &bytes, &length) < 0 || length == 0)
                return;
            self->m_bytes += length;
            pa_stream_drop(stream);
        }
    }

    PulseConnection& m_connection;
    pa_stream* m_stream {nullptr};
    std::atomic<std::size_t> m_bytes {0};
    double m_bytesPerSecond {1};
};

void waitMs(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

// The audio the last round's capture cost, in processor milliseconds a minute of it.
constexpr double targetCpuMsPerAudioMinute = 650;

void cpuPerMinute(benchmark::State& state, const char* sink, const char* source, Pace pace)
{
    Rig rig(sink, source, pace);
    AudioCapture& capture = rig.capture;
    std::size_t bytes = 0;
    capture.setOnChunk([&](const Bytes& chunk) { bytes += chunk.size(); });
    double cpu = 0;
    for (auto _ : state) {
        bytes = 0;
        const double before = processCpuSeconds();
        capture.start();
        waitMs(5000);
        capture.stopNow();
        cpu = processCpuSeconds() - before;
    }
    // 32 bytes are a millisecond of 16 kHz mono 16-bit audio.
    const double audioSeconds = static_cast<double>(bytes) / 32000.0;
    state.counters["audio_s"] = audioSeconds;
    state.counters["cpu_ms_per_audio_min"] = audioSeconds > 0 ? cpu * 1000.0 * 60.0 / audioSeconds : 0;
    state.counters["target_cpu_ms_per_audio_min"] = targetCpuMsPerAudioMinute;

    const auto device = rig.connection->sourceNamed(source);
    if (!device) {
        state.SkipWithError("the source is gone");
        return;
    }
    const double before = processCpuSeconds();
    double floorSeconds = 0;
    {
        BareRecording floor(*rig.connection, *device);
        waitMs(5000);
        floorSeconds = floor.seconds();
    }
    const double floorCpu = processCpuSeconds() - before;
    state.counters["floor_cpu_ms_per_audio_min"] = floorSeconds > 0 ? floorCpu * 1000.0 * 60.0 / floorSeconds : 0;
}

BENCHMARK_CAPTURE(startToFirstChunk, mono16k, "mic_feed", "usb_mic")->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(startToFirstChunk, stereo48k, "wide_feed", "builtin_mic")->UseManualTime()->Iterations(10);
BENCHMARK(clickAtKeyDown)->UseManualTime()->Iterations(10);
BENCHMARK_CAPTURE(cpuPerMinute, mono16k, "mic_feed", "usb_mic", Pace::feed5ms)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cpuPerMinute, stereo48k, "wide_feed", "builtin_mic", Pace::feed5ms)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cpuPerMinute, mono16k_capture_paced, "mic_feed", "usb_mic", Pace::capture)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(cpuPerMinute, stereo48k_capture_paced, "wide_feed", "builtin_mic", Pace::capture)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return zorvi::bench::runWithQt<QCoreApplication>(argc, argv);
}
