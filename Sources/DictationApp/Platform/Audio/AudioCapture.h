#pragma once

#include "Audio/PcmChunker.h"
#include "Platform/Audio/PulseDevice.h"
#include "Ports/AudioPort.h"
#include "Support/AliveGuard.h"
#include "Support/Bytes.h"
#include "Support/Diagnostics.h"

#include <chrono>
#include <cstdint>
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
// Everything is called, and every callback runs, on the main thread; the
// server's loop thread only measures, converts into a batch and, once the
// batch holds 50 ms or completes a chunk, calls the main thread to take it.
// The stream runs on short fragments until the first chunk is in and from a
// stop on, on chunk-long ones between.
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
    bool m_recording {false};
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
    AliveGuard m_alive;
};

} // namespace zorvi::app
