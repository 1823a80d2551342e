#pragma once

#include "Audio/PcmChunker.h"
#include "Platform/Audio/PulseDevice.h"
#include "Ports/AudioPort.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Diagnostics.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

namespace zorvi::app {

class PulseConnection;

// Why a capture could not start, beside the sound server's own failures.
enum class AudioError { noMicrophone };

class AudioCaptureError : public std::runtime_error {
public:
    explicit AudioCaptureError(AudioError error);
    AudioError error() const { return m_error; }

private:
    AudioError m_error;
};

// Records one source of the sound server, converts it to 16 kHz mono 16-bit
// little-endian PCM and hands it on in chunks of exactly 3200 bytes (100 ms),
// with a display level for every batch of audio the main thread takes.
// Everything is called, and every callback runs, on the main thread, except
// `arm` and `markRelease`, which the key tap's thread calls at the talk key's
// press and release; the server's loop thread only measures, converts into a
// batch and, once the batch holds 50 ms or completes a chunk, calls the main
// thread to take it. The stream runs on short fragments until the first chunk
// is in and from a stop on, on chunk-long ones between.
//
// A press arms a record stream at once, whatever the main thread is doing: it
// keeps what it hears until `start` adopts it, with that audio first, or
// `dropArmed` closes it. A release marks where a stop at the release cuts: the
// audio heard later than the stop's grace after it is held back until the
// main thread has handled that release, and dropped when the release stopped
// the recording.
class AudioCapture final : public AudioPort {
public:
    static constexpr std::size_t chunkBytes {3200};
    static constexpr int targetRate {16000};
    static constexpr std::string_view configChangeError {"engine_config_change"};
    // Small fragments until the first chunk is in: the server hands audio over
    // as each fills, so the first chunk follows the capture's start by little
    // more than its own length, and the null and remapped sources of virtual
    // microphones render in short blocks instead of the seconds they default to.
    static constexpr std::uint64_t onsetFragmentUsec {20'000};
    // Then a chunk's length: a sound card's source wakes the server, its loop
    // thread and the main thread five times less often, and the chunks still
    // go out as each completes. A stop asks for the small fragments again, so
    // that what the source holds of the grace's audio arrives within it.
    static constexpr std::uint64_t runningFragmentUsec {100'000};

    // A source's index on the sound server.
    using DeviceIndex = std::uint32_t;

    AudioCapture(std::shared_ptr<PulseConnection> connection, Diagnostics diagnostics);
    ~AudioCapture() override;
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    // Throws AudioCaptureError without a usable source, std::runtime_error when the server refuses the stream.
    void start() override;
    // Graceful: audio of the next 0.15 s still arrives, then the remainder, `onStopped` and `done`.
    void stop(std::function<void()> done) override;
    // As `stop`, with the grace counted from the release the key tap marked
    // last, when that is the release being handled: a release handled late
    // records no more than one handled at once.
    void stopAtRelease(std::function<void()> done) override;
    // At once: the remainder is dropped and nothing more is called.
    void stopNow();

    void setOnChunk(std::function<void(const Bytes&)> action) { m_onChunk = std::move(action); }
    void setOnLevel(std::function<void(float)> action) { m_onLevel = std::move(action); }
    // The source as the microphone listing knows it; none records the server's default source.
    void setWantedDevice(std::function<std::optional<PulseDevice>()> wanted) { m_wantedDevice = std::move(wanted); }
    // Receives "engine_config_change" when the source stopped delivering while recording.
    void setOnError(std::function<void(const std::string&)> action) { m_onError = std::move(action); }
    void setOnWillStart(std::function<void()> action) { m_onWillStart = std::move(action); }
    void setOnStopped(std::function<void()> action) { m_onStopped = std::move(action); }

    bool isRecording() const { return m_recording; }

    // Key tap thread, at a press of the talk key: opens a record stream on the
    // source `refreshArming` or the last start named, unless a capture records
    // or one is armed already; it keeps its audio for the next start.
    void arm();
    // Key tap thread, at a release of the talk key: where a stop at this
    // release cuts. `heldFor`, the hold as the key events' own stamps measure
    // it, places the release after the press as the source saw it, however
    // late the release reached this thread.
    void markRelease(std::optional<std::chrono::microseconds> heldFor = std::nullopt);
    // Main thread, once a press was handled: a stream armed for it that no start adopted is closed, its audio dropped.
    void dropArmed() override;
    // Main thread, once a release was handled (stopped at or not): audio held back for it goes on.
    void releaseHandled();
    // Main thread: the source the next press arms, as a start would choose it now.
    void refreshArming();
    bool isArmed();
    // Bytes of 16 kHz audio the armed stream holds for its start; none while none is armed.
    std::size_t armedBytes();

    // min(2.2 × fourth root of the mean square, 1) over `frames` samples taken every `stride`.
    static float level(const float* samples, std::size_t frames, std::size_t stride);
    // The same from the sum of the squares of `frames` samples.
    static float level(double squares, std::size_t frames);

private:
    struct Tap;
    struct Format {
        std::uint32_t rate {0};
        std::uint8_t channels {0};
        bool operator==(const Format&) const = default;
    };

    // Converted audio the loop thread added and the main thread has not taken
    // yet, with what its level is made of; under `m_batchMutex`, not the
    // loop's lock, which the loop thread holds whenever it is not waiting.
    struct Batch {
        int session {0};
        Bytes bytes {};
        double sumOfSquares {0};
        std::size_t frames {0};
        // A call to take it is on its way to the main thread.
        bool called {false};
        // Bytes of the session added so far: a chunk is complete at each multiple of its size.
        std::size_t added {0};
        // Audio heard later than a marked release's grace, waiting for that release to be handled.
        Bytes heldBack {};
        double heldSquares {0};
        std::size_t heldFrames {0};
    };

    // A release of the talk key as the key tap saw it; under `m_batchMutex`.
    struct ReleaseMark {
        int serial {0};
        // The end of the stop's grace after the release.
        std::chrono::steady_clock::time_point cutAt {};
    };

    struct OpenFailure {
        std::string reason;
        int code {0};
    };

    void startEngine();
    // The named source as the server has it now, else its default source.
    std::optional<PulseDevice> serverSource(const std::optional<std::string>& name);
    // Throws AudioCaptureError without a usable format; a stream the server refused is a failure.
    std::optional<OpenFailure> open(const std::optional<PulseDevice>& device);
    void closeTap();
    void close(std::unique_ptr<Tap>& tap);
    // Makes the tap and its converter for the source; throws when no converter can be made.
    std::unique_ptr<Tap> makeTap(const PulseDevice& device, int session);
    // The armed stream when it records `device`, now ready, as the session's tap with its audio in the batch.
    bool adoptArmed(const PulseDevice& device);
    void stopAfter(int graceMs, std::function<void()> done);
    // Calls `close` once the session's stream has handed over every frame heard before the release that stopped it,
    // or at `giveUpAt`.
    void closeWhenHeard(int session, std::chrono::steady_clock::time_point giveUpAt, std::function<void()> close);
    bool tapRunning();
    // Hands the batch to the chunks and the level; nothing when it is empty.
    void takeBatch();
    void delivered(int session, float level, const Bytes& bytes);
    // A lost stream is never the echo of our own device switch, so it ignores the quiet second.
    enum class ChangeCause { notified, streamLost };
    void configurationChanged(ChangeCause cause);

    std::shared_ptr<PulseConnection> m_connection;
    Diagnostics m_diagnostics;
    std::function<void(const Bytes&)> m_onChunk {};
    std::function<void(float)> m_onLevel {};
    std::function<std::optional<PulseDevice>()> m_wantedDevice {[] { return std::nullopt; }};
    std::function<void(const std::string&)> m_onError {};
    std::function<void()> m_onWillStart {};
    std::function<void()> m_onStopped {};
    std::atomic<bool> m_recording {false};
    // The source the last start pointed at.
    std::optional<DeviceIndex> m_device {};
    bool m_engineDirty {false};
    std::chrono::steady_clock::time_point m_ignoreConfigChangesUntil {};
    std::optional<Format> m_lastTapFormat {};
    std::unique_ptr<Tap> m_tap;
    std::mutex m_batchMutex;
    Batch m_batch {};
    // The buffer the next batch is made in, kept so that its memory is reused.
    Bytes m_spareBatch {};
    PcmChunker m_pending {chunkBytes};
    int m_session {0};
    // The session whose stopped-source check is already scheduled.
    std::optional<int> m_errorCheckSession {};
    // Guards the armed stream and the source a press arms; taken before the loop's lock and the batch's mutex.
    std::mutex m_armMutex;
    std::unique_ptr<Tap> m_armed;
    std::optional<PulseDevice> m_armSource {};
    // The releases marked and not handled yet, oldest first.
    std::deque<ReleaseMark> m_releases {};
    // When this thread last heard the talk key go down; under `m_batchMutex`.
    std::optional<std::chrono::steady_clock::time_point> m_pressedAt {};
    int m_releasesMarked {0};
    // Main thread: the releases handled so far, which the marks' serials count too.
    int m_releasesHandled {0};
    AliveGuard m_alive;
};

} // namespace zorvi::app
