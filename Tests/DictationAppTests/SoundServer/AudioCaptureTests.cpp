#include "AppTestSupport/EventLoop.h"
#include "Platform/Audio/AudioCapture.h"
#include "Platform/Audio/PulseConnection.h"
#include "SoundServer.h"
#include "Support/CapturedDiagnostics.h"
#include "WavFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <pulse/pulseaudio.h>

namespace zorvi::app {
namespace {

using test::settle;
using test::SoundServer;
using test::waitUntil;

// What a capture handed out, in order: "chunk", "stopped", "done", "error:…".
struct Recorder {
    std::vector<std::string> events;
    std::vector<Bytes> chunks;
    std::vector<float> levels;

    void attach(AudioCapture& capture)
    {
        capture.setOnChunk([this](const Bytes& chunk) {
            chunks.push_back(chunk);
            events.push_back("chunk");
        });
        capture.setOnLevel([this](float level) { levels.push_back(level); });
        capture.setOnStopped([this] { events.push_back("stopped"); });
        capture.setOnError([this](const std::string& error) { events.push_back("error:" + error); });
    }
    std::function<void()> done()
    {
        return [this] { events.push_back("done"); };
    }
    int count(const std::string& event) const
    {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
};

PulseDevice sourceNamed(PulseConnection& connection, const std::string& name)
{
    const auto source = connection.sourceNamed(name);
    EXPECT_TRUE(source.has_value()) << name;
    return source.value_or(PulseDevice {});
}

// The latency the server runs a source at: the shortest fragment its
// recording streams ask for. Asked on the capture's own connection, so the
// answer follows every request the capture sent before.
pa_usec_t configuredLatency(PulseConnection& connection, const std::string& source)
{
    struct Answer {
        PulseConnection* connection;
        pa_usec_t latency {0};
    } answer {&connection};
    PulseConnection::Lock lock(connection);
    connection.await(pa_context_get_source_info_by_name(
        connection.context(), source.c_str(),
        [](pa_context*, const pa_source_info* info, int, void* data) {
            auto* answer = static_cast<Answer*>(data);
            if (info)
                answer->latency = info->configured_latency;
            answer->connection->signal();
        },
        &answer));
    return answer.latency;
}

constexpr int rampBase = 1000;
constexpr int rampLength = 30000;

// 30 s of a ramp whose every sample is one more than the one before, as a WAV file in `folder`.
QString writeRamp(const QTemporaryDir& folder)
{
    Bytes ramp;
    for (int index = 0; index < 16000 * 30; ++index) {
        const auto sample = static_cast<std::int16_t>(rampBase + index % rampLength);
        ramp.push_back(static_cast<std::uint8_t>(sample & 0xff));
        ramp.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    const QString path = folder.filePath("ramp.wav");
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    const Bytes wav = WavFile::fromPcm16kMono(ramp);
    file.write(reinterpret_cast<const char*>(wav.data()), static_cast<qint64>(wav.size()));
    return path;
}

// How many samples of the ramp the chunks carry from its first one on; a
// failure for any sample lost, doubled or moved after it.
std::ptrdiff_t unbrokenRampSamples(const std::vector<Bytes>& chunks)
{
    std::vector<int> samples;
    for (const Bytes& chunk : chunks) {
        for (std::size_t at = 0; at + 1 < chunk.size(); at += 2)
            samples.push_back(static_cast<std::int16_t>(chunk[at] | (chunk[at + 1] << 8)));
    }
    const auto first = std::find_if(samples.begin(), samples.end(),
        [](int sample) { return sample >= rampBase && sample < rampBase + rampLength; });
    EXPECT_NE(first, samples.end()) << "the ramp never arrived";
    if (first == samples.end())
        return 0;
    for (auto at = first + 1; at != samples.end(); ++at) {
        const int expected = *(at - 1) == rampBase + rampLength - 1 ? rampBase : *(at - 1) + 1;
        EXPECT_EQ(*at, expected) << "sample " << (at - samples.begin()) << " of " << samples.size();
        if (*at != expected)
            return 0;
    }
    return samples.end() - first;
}

std::size_t totalBytes(const std::vector<Bytes>& chunks)
{
    std::size_t bytes = 0;
    for (const Bytes& chunk : chunks)
        bytes += chunk.size();
    return bytes;
}

// The record streams clients have open on the sound server (the remapped
// microphones' own streams on their masters are the server's).
int recordStreams()
{
    int streams = 0;
    for (const QString& line : SoundServer::pactl({"list", "short", "source-outputs"}).split('\n'))
        streams += line.contains("protocol-native") ? 1 : 0;
    return streams;
}

class AudioCaptureTest : public ::testing::Test {
protected:
    std::shared_ptr<PulseConnection> connection {std::make_shared<PulseConnection>()};
    CapturedDiagnostics log;
    AudioCapture capture {connection, log.diagnostics()};
    Recorder recorder;

    void SetUp() override { recorder.attach(capture); }
    bool awaitChunks(std::size_t count)
    {
        return waitUntil([&] { return recorder.chunks.size() >= count; });
    }
};

TEST_F(AudioCaptureTest, DeliversExactChunksWithLevelsAndTheRemainderBeforeDone)
{
    SoundServer::Feed feed("mic_feed");
    capture.start();
    ASSERT_TRUE(capture.isRecording());
    ASSERT_TRUE(awaitChunks(12));

    capture.stop(recorder.done());
    EXPECT_FALSE(capture.isRecording());
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));
    settle();

    // Only the last chunk may be short, and nothing follows the completion.
    ASSERT_GE(recorder.events.size(), 3U);
    EXPECT_EQ(recorder.events.back(), "done");
    EXPECT_EQ(recorder.events[recorder.events.size() - 2], "stopped");
    EXPECT_EQ(recorder.count("done"), 1);
    for (std::size_t index = 0; index + 1 < recorder.chunks.size(); ++index)
        ASSERT_EQ(recorder.chunks[index].size(), AudioCapture::chunkBytes) << index;
    EXPECT_GT(recorder.chunks.back().size(), 0U);
    EXPECT_LE(recorder.chunks.back().size(), AudioCapture::chunkBytes);

    // The tone is heard: the late chunks carry it at about its own level, and the meter moves.
    EXPECT_GT(fixtures::rms(recorder.chunks[10]), 0.1);
    EXPECT_GT(*std::max_element(recorder.levels.begin(), recorder.levels.end()), 0.3F);
}

// The loop thread gathers the server's fragments into batches that the main
// thread swaps out, and a stop takes the last batch itself: a ramp whose
// every sample is one more than the one before comes out of the chunks whole,
// with no sample lost, doubled or moved, across many batches and the stop.
// The ramp's feed leaves the pace to the capture, as a sound card does: the
// stream switches to chunk-long fragments after the first chunk and back to
// short ones at the stop, inside a partly filled long fragment.
TEST_F(AudioCaptureTest, EverySampleArrivesOnceAndInOrderFromStartToStop)
{
    QTemporaryDir folder;
    const QString rampFile = writeRamp(folder);
    SoundServer::Feed feed("mic_feed", {}, rampFile);
    // The capture starts while the ramp already plays.
    settle(300);
    capture.start();
    ASSERT_TRUE(awaitChunks(1));
    EXPECT_EQ(configuredLatency(*connection, "usb_mic"), AudioCapture::runningFragmentUsec);
    ASSERT_TRUE(awaitChunks(15));
    capture.stop(recorder.done());
    EXPECT_EQ(configuredLatency(*connection, "usb_mic"), AudioCapture::onsetFragmentUsec)
        << "a source holding a long fragment would keep the grace's audio past the stop";
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    EXPECT_GE(unbrokenRampSamples(recorder.chunks), 16000 * 14 / 10);
}

TEST_F(AudioCaptureTest, ConvertsAWideStereoSourceToSixteenKilohertzMono)
{
    SoundServer::Feed feed("wide_feed");
    const PulseDevice wide = sourceNamed(*connection, "builtin_mic");
    capture.setWantedDevice([wide] { return wide; });
    capture.start();
    ASSERT_TRUE(awaitChunks(12));
    capture.stopNow();

    // 1.2 s of audio at 16 kHz mono whatever the source's rate: the tone's energy survives conversion.
    for (const Bytes& chunk : recorder.chunks)
        ASSERT_EQ(chunk.size(), AudioCapture::chunkBytes);
    EXPECT_GT(fixtures::rms(recorder.chunks[10]), 0.1);
    EXPECT_TRUE(log.contains("audio engine rebuilt (device changed)"));
}

TEST_F(AudioCaptureTest, AnImmediateStopDiscardsTheRemainderAndCallsNothing)
{
    SoundServer::Feed feed("mic_feed");
    capture.start();
    ASSERT_TRUE(awaitChunks(2));
    capture.stop(recorder.done());
    capture.stopNow();
    const std::size_t chunks = recorder.chunks.size();
    const std::size_t levels = recorder.levels.size();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));
    settle();

    EXPECT_EQ(recorder.chunks.size(), chunks);
    EXPECT_EQ(recorder.levels.size(), levels);
    EXPECT_EQ(recorder.count("stopped"), 0);
    EXPECT_EQ(recorder.count("done"), 1);
}

TEST_F(AudioCaptureTest, AStartDuringAGracefulStopKeepsRecording)
{
    SoundServer::Feed feed("mic_feed");
    capture.start();
    ASSERT_TRUE(awaitChunks(1));
    capture.stop(recorder.done());
    capture.start();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));
    const std::size_t chunks = recorder.chunks.size();

    EXPECT_TRUE(capture.isRecording());
    EXPECT_EQ(recorder.count("stopped"), 0);
    ASSERT_TRUE(awaitChunks(chunks + 5));
    capture.stopNow();
}

TEST_F(AudioCaptureTest, StoppingAnIdleCaptureStillReportsTheStopOnce)
{
    capture.stop(recorder.done());
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));
    settle(100);
    EXPECT_EQ(recorder.events, (std::vector<std::string> {"stopped", "done"}));
}

TEST_F(AudioCaptureTest, ASourceThatDisappearsEndsTheRecordingWithAnError)
{
    const QString module = SoundServer::pactl({"load-module", "module-remap-source", "source_name=plug_mic",
        "master=mic_feed.monitor", "source_properties=device.class=sound"});
    ASSERT_FALSE(module.isEmpty());
    SoundServer::Feed feed("mic_feed");
    std::optional<PulseDevice> wanted = sourceNamed(*connection, "plug_mic");
    capture.setWantedDevice([&] { return wanted; });
    capture.start();
    ASSERT_TRUE(awaitChunks(1));

    ASSERT_TRUE(SoundServer::pactlSucceeded({"unload-module", module}));
    ASSERT_TRUE(waitUntil([&] { return recorder.count("error:engine_config_change") == 1; }));
    EXPECT_TRUE(log.contains("audio engine stopped while recording (configuration change)"));
    capture.stopNow();

    // The next start records the default microphone and says why it started afresh.
    wanted.reset();
    log.clear();
    capture.start();
    EXPECT_TRUE(log.contains("audio engine rebuilt (configuration changed)"));
    capture.stopNow();
}

// The microphone listing can name a source the server no longer has, for the
// moment before its news arrives: the start asks the server and records.
TEST_F(AudioCaptureTest, ASourceTheListingStillNamesButTheServerLostIsLookedUpAgain)
{
    SoundServer::Feed feed("mic_feed");
    PulseDevice gone = sourceNamed(*connection, "builtin_mic");
    gone.name = "unplugged_mic";
    gone.index = 4242;
    capture.setWantedDevice([gone] { return gone; });
    capture.start();
    ASSERT_TRUE(awaitChunks(8));
    capture.stopNow();

    EXPECT_TRUE(log.contains("(the source is looked up again)"));
    EXPECT_GT(fixtures::rms(recorder.chunks[7]), 0.1);
}

// The talk key's press arms the stream on the key tap's thread; the main
// thread may start the dictation much later. What was heard since the press
// comes first, then the live audio, with no sample lost between them.
TEST_F(AudioCaptureTest, ACaptureArmedAtThePressAndStartedLateHoldsTheAudioFromThePress)
{
    QTemporaryDir folder;
    SoundServer::Feed feed("mic_feed", {}, writeRamp(folder));
    settle(300);
    capture.refreshArming();
    capture.arm();
    ASSERT_TRUE(capture.isArmed());
    ASSERT_TRUE(waitUntil([&] { return capture.armedBytes() >= 16000; })) << "half a second heard while armed";
    EXPECT_TRUE(recorder.chunks.empty()) << "an armed stream hands nothing out before its start";

    const std::size_t heardBeforeStart = capture.armedBytes();
    capture.start();
    EXPECT_FALSE(capture.isArmed());
    EXPECT_TRUE(log.contains("audio capture adopted the stream armed at the press"));
    EXPECT_EQ(recordStreams(), 1) << "the start opened no second stream";
    ASSERT_TRUE(awaitChunks(heardBeforeStart / AudioCapture::chunkBytes + 5));
    capture.stop(recorder.done());
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    EXPECT_GE(totalBytes(recorder.chunks), heardBeforeStart + 5 * AudioCapture::chunkBytes);
    EXPECT_GE(unbrokenRampSamples(recorder.chunks), static_cast<std::ptrdiff_t>(heardBeforeStart / 2))
        << "the audio from the press and the live audio are one unbroken recording";
}

// A press the engine refused: the stream closes when the press was handled,
// its audio is never handed out, and the next start opens afresh.
TEST_F(AudioCaptureTest, AnArmedCaptureThatNoStartAdoptsIsDroppedWithItsAudio)
{
    SoundServer::Feed feed("mic_feed");
    capture.refreshArming();
    capture.arm();
    ASSERT_TRUE(waitUntil([&] { return capture.armedBytes() > 0; }));
    EXPECT_EQ(recordStreams(), 1);

    capture.dropArmed();
    EXPECT_FALSE(capture.isArmed());
    EXPECT_EQ(capture.armedBytes(), 0U);
    EXPECT_TRUE(waitUntil([] { return recordStreams() == 0; })) << "the server still records for a dropped press";
    settle(200);
    EXPECT_TRUE(recorder.chunks.empty());
    EXPECT_TRUE(recorder.levels.empty());

    capture.start();
    EXPECT_FALSE(log.contains("audio capture adopted the stream armed at the press"));
    ASSERT_TRUE(awaitChunks(1));
    capture.stopNow();
}

// The main thread handles the release late (a busy accessibility call): the
// recording still ends with the usual grace after the release the key tap
// saw, not after the late stop.
TEST_F(AudioCaptureTest, AStopAtAReleaseHandledLateKeepsOnlyTheGraceAfterTheRelease)
{
    SoundServer::Feed feed("mic_feed");
    capture.refreshArming();
    capture.arm();
    capture.start();
    ASSERT_TRUE(awaitChunks(5));
    capture.markRelease();
    const std::size_t heardByTheRelease = totalBytes(recorder.chunks);
    // Audio goes on arriving meanwhile, as the recording before the release shows.
    settle(1500);

    capture.stopAtRelease(recorder.done());
    capture.releaseHandled();
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    // The grace, what the main thread had not taken yet (a batch) and what
    // the server had not handed over (a running fragment) at the release.
    const std::size_t most = heardByTheRelease + 32000 * (150 + 50 + 100 + 100) / 1000;
    EXPECT_LE(totalBytes(recorder.chunks), most) << "the recording ran on after the release's grace";
    EXPECT_EQ(recorder.count("stopped"), 1);
}

// The sound server stalls across the release (a loaded machine): the audio
// heard before the release reaches us only after the grace. It belongs to
// the recording all the same, judged by when it was heard, and the stop waits
// for it a while before it closes.
TEST_F(AudioCaptureTest, AudioHeardBeforeTheReleaseThatArrivesLateStillEndsTheRecording)
{
    QTemporaryDir folder;
    SoundServer::Feed feed("mic_feed", {}, writeRamp(folder));
    settle(300);
    capture.refreshArming();
    capture.arm();
    capture.start();
    ASSERT_TRUE(awaitChunks(5));
    const pid_t server = SoundServer::pid();
    ASSERT_GT(server, 0);

    ASSERT_EQ(::kill(server, SIGSTOP), 0);
    const std::size_t heardBeforeTheStall = totalBytes(recorder.chunks);
    // Resumed whatever happens below, so that no other test meets a stopped server.
    const std::shared_ptr<void> resume(nullptr, [server](void*) { ::kill(server, SIGCONT); });
    settle(500);
    capture.markRelease();
    settle(400);
    capture.stopAtRelease(recorder.done());
    capture.releaseHandled();
    settle(200);
    ::kill(server, SIGCONT);
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    // At least most of the half second heard before the release; the grace
    // after it and what was on its way at the stall add to it.
    EXPECT_GE(totalBytes(recorder.chunks), heardBeforeTheStall + 32000 * 350 / 1000)
        << "the audio heard before the release was cut for arriving late";
    EXPECT_EQ(recorder.count("stopped"), 1);
}

// A second press and release reach the key tap before the main thread
// handled the first release, which did not stop the recording (a tap that
// locks it on): the audio held back for the first goes on once it was
// handled, in order, and only what follows the second's grace waits for it.
TEST_F(AudioCaptureTest, EachReleaseMarkedBeforeTheOneBeforeWasHandledHoldsBackOnlyItsOwnAudio)
{
    QTemporaryDir folder;
    SoundServer::Feed feed("mic_feed", {}, writeRamp(folder));
    settle(300);
    capture.start();
    ASSERT_TRUE(awaitChunks(3));
    capture.markRelease();
    settle(1000);
    capture.arm();
    capture.markRelease();
    const std::size_t beforeHandled = recorder.chunks.size();
    capture.releaseHandled();
    ASSERT_TRUE(awaitChunks(beforeHandled + 5)) << "the first release's audio waits for the second";
    capture.releaseHandled();
    ASSERT_TRUE(awaitChunks(beforeHandled + 8));
    capture.stop(recorder.done());
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    EXPECT_GE(unbrokenRampSamples(recorder.chunks), static_cast<std::ptrdiff_t>((beforeHandled + 8) * 1600));
}

// A release that does not stop the recording (a tap that locks it on): the
// audio held back for it goes on, in order, once it was handled.
TEST_F(AudioCaptureTest, AudioHeldBackForAReleaseThatDidNotStopFollowsInOrder)
{
    QTemporaryDir folder;
    SoundServer::Feed feed("mic_feed", {}, writeRamp(folder));
    settle(300);
    capture.start();
    ASSERT_TRUE(awaitChunks(3));
    capture.markRelease();
    settle(600);
    const std::size_t beforeHandled = recorder.chunks.size();
    capture.releaseHandled();
    ASSERT_TRUE(awaitChunks(beforeHandled + 8));
    capture.stop(recorder.done());
    ASSERT_TRUE(waitUntil([&] { return recorder.count("done") == 1; }));

    EXPECT_GE(unbrokenRampSamples(recorder.chunks), static_cast<std::ptrdiff_t>((beforeHandled + 8) * 1600));
}

TEST(AudioCapture, WithoutASoundServerThereIsNoMicrophone)
{
    AudioCapture capture(std::make_shared<PulseConnection>("Zorvi", "unix:/nonexistent/native"), Diagnostics::silent());
    std::vector<std::string> calls;
    capture.setOnWillStart([&] { calls.push_back("willStart"); });
    capture.setOnStopped([&] { calls.push_back("stopped"); });
    try {
        capture.start();
        FAIL() << "started without a server";
    } catch (const AudioCaptureError& error) {
        EXPECT_EQ(error.error(), AudioError::noMicrophone);
        EXPECT_STREQ(error.what(), "no microphone found");
    }
    EXPECT_EQ(calls, (std::vector<std::string> {"willStart", "stopped"}));
    EXPECT_FALSE(capture.isRecording());
}

} // namespace
} // namespace zorvi::app
