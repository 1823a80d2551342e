/*
 * Plays a stored dictation from end to end: two seconds of synthetic sound are encoded, written to
 * an in-memory history and started through the history model. A recorder listens at the speaker
 * meanwhile. The result is judged twice, by the state the model reports and by the samples that
 * arrived at the sink. The recorder has to run before playback starts and may stop only after the
 * last sound has come through.
 */
#include "Adapters/History/QtHistoryPlayer.h"

#include "AACAudioEncoder.h"
#include "AppTestSupport/EventLoop.h"
#include "FFmpegM4ACodec.h"
#include "History/HistoryFeed.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/InlineHistoryQueue.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Ports/AudioEncoderPort.h"
#include "TestAudio.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryHistoryBackend.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace zorvi {
namespace {

using test::waitUntil;

// Sizes the synthetic sound and turns sample indexes into seconds, so it must agree with the
// --rate given to parec.
constexpr int rate = 16000;

// The store needs an encoder, but the entry's audio is written already encoded, so this one
// returns nothing.
class NoEncoding final : public AudioEncoderPort {
public:
    Bytes encodeAAC(const Bytes&) override { return {}; }
};

// Records what reaches the speaker sink, as 16 kHz mono 16-bit samples.
class SinkRecording {
public:
    SinkRecording()
    {
        m_process.start("parec", {"-d", "speaker.monitor", "--rate=16000", "--channels=1", "--format=s16le", "--raw"});
        m_process.waitForStarted(5000);
    }
    ~SinkRecording() { stop(); }

    std::vector<std::int16_t> stop()
    {
        // A second call, such as the destructor's, finds the process ended and just converts the
        // collected bytes again.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
        // Read after the process has ended, so that output still in the pipe is included.
        m_data += m_process.readAllStandardOutput();
        // The kill may cut a sample in half. The division drops the odd byte: 7 bytes give 3
        // samples, and 6 bytes are copied.
        std::vector<std::int16_t> samples(static_cast<std::size_t>(m_data.size() / 2));
        std::memcpy(samples.data(), m_data.constData(), samples.size() * 2);
        return samples;
    }

private:
    QProcess m_process;
    QByteArray m_data;
};

// Seconds between the first and the last sample louder than a whisper.
double audibleSpan(const std::vector<std::int16_t>& samples)
{
    std::optional<std::size_t> first;
    std::size_t last = 0;
    for (std::size_t index = 0; index < samples.size(); ++index) {
        // The sample is widened to int before abs, so even -32768 has a valid magnitude.
        if (std::abs(samples[index]) > 1500) {
            first = first.value_or(index);
            last = index;
        }
    }
    // With the first loud sample at 8000 and the last at 40000, the span is 32000 / 16000 = 2.0
    // seconds. Quiet stretches in between count too, and silence gives 0.
    return first ? static_cast<double>(last - *first) / rate : 0.0;
}

// A dictation kept in the history plays through the player the application
// uses, into the sound server's default sink, for as long as it lasts.
TEST(HistoryPlayback, AStoredDictationPlaysItsWholeLengthIntoTheSpeaker)
{
    QTemporaryDir folder;
    const Bytes pcm = fixtures::gliding(2 * rate, 0.5);
    const auto codec = std::make_shared<FFmpegM4ACodec>();
    const Bytes m4a = AACAudioEncoder(folder.path().toStdString(), codec).encodeAAC(pcm);
    ASSERT_FALSE(m4a.empty());

    auto backend = std::make_shared<InMemoryHistoryBackend>();
    HistoryEntry entry;
    entry.id = "played";
    entry.createdAt = std::chrono::system_clock::now();
    entry.final = "two seconds of speech";
    entry.durationMs = 2000;
    entry.audioFile = "played.m4a";
    backend->write(entry, m4a);
    auto store = std::make_shared<HistoryStore>(HistoryStore::Collaborators {
        .backend = backend,
        .mode = [] { return std::optional(LocalStorageMode::store); },
        .encoder = std::make_shared<NoEncoding>(),
        .io = std::make_shared<InlineHistoryQueue>(),
        .encodeQueue = std::make_shared<InlineHistoryQueue>(),
    });
    store->start();
    HomeHistoryModel model({
        .checklistMemory = GettingStartedMemory::inDefaults(std::make_shared<InMemoryDefaults>()),
        .players = std::make_shared<QtHistoryPlayers>(codec, Diagnostics::standardError()),
        .repeat =
            [](Seconds interval, std::function<void()> tick) {
                // The returned stop function shares ownership of the timer, so the ticks last only
                // as long as someone holds that function.
                auto timer = std::make_shared<QTimer>();
                QObject::connect(timer.get(), &QTimer::timeout, tick);
                timer->start(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
                return std::function<void()>([timer] { timer->stop(); });
            },
    });
    model.setStore(store);
    std::vector<std::string> toasts;
    model.setShowToast([&](const std::string& title, const auto&, const auto&) { toasts.push_back(title); });
    model.appeared();
    const auto rows = model.list(std::chrono::system_clock::now(), false).all;
    ASSERT_EQ(rows.size(), 1U);

    SinkRecording recording;
    // A started parec is not yet a recording one; the pause lets it connect before the sound
    // begins.
    test::settle(300);
    QElapsedTimer clock;
    clock.start();
    model.togglePlay(rows[0], Lang::en);
    ASSERT_EQ(model.playback().playing, "played");
    // The progress runs while it plays and the row comes back to its start at the end.
    ASSERT_TRUE(waitUntil([&] { return model.playback().position("played") > 0.5; }));
    ASSERT_TRUE(waitUntil([&] { return !model.playback().playing; }));
    // The clock started just before the toggle, so a playback that broke off early would fall
    // short of the 1800 ms, which leaves 200 ms of slack.
    EXPECT_GE(clock.elapsed(), 1800);
    EXPECT_EQ(model.playback().position("played"), 0.0);
    EXPECT_NEAR(model.playback().durations.at("played"), 2.0, 0.1);
    // Lets the tail of the sound pass through the sink and into the recorder before the recorder
    // is killed.
    test::settle(500);
    const double span = audibleSpan(recording.stop());
    EXPECT_NEAR(span, 2.0, 0.25) << "seconds of audio heard at the sink";
    EXPECT_TRUE(toasts.empty());
}

} // namespace
} // namespace zorvi
