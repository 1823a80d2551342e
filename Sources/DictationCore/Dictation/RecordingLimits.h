#pragma once

#include "Support/Clock.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace zorvi {

enum class RecordingLimitAction {
    noAudio, // chunks with signal came, none reached the speech level in the window
    micMuted, // every byte of every chunk so far was zero
    openTimeout, // no chunk at all within the open time-out
    warn, // the dictation reached the warning age
    stop, // the dictation reached the longest hold
};

// Loudness of one chunk of 16-bit little-endian PCM.
namespace Level {
// Root-mean-square amplitude, full scale 1.0; 0 for fewer than two bytes.
float rms(std::span<const std::uint8_t> pcm16);
} // namespace Level

// Watchdog of one dictation: fed every chunk and asked on every tick. It holds
// no timers, only the dates it was given; all bounds act at or beyond them.
class RecordingLimits {
public:
    static constexpr std::chrono::seconds maxHold {1200};
    static constexpr std::chrono::seconds warnAt {1140};
    static constexpr std::chrono::seconds noAudioWindow {5};
    static constexpr std::chrono::seconds openTimeout {8};
    static constexpr float silenceRms {0.01F};

    explicit RecordingLimits(TimePoint startedAt);

    void noteChunk(std::span<const std::uint8_t> chunk, TimePoint at);
    std::optional<RecordingLimitAction> check(TimePoint at);

    TimePoint startedAt() const { return m_startedAt; }
    bool heardChunk() const { return m_firstChunkAt.has_value(); }
    bool warned() const { return m_warned; }

    // Seconds to wait for the service's reply to a recording of that length.
    static double processingTimeout(double audioSeconds);
    // Whether a reply to a recording of `recordingBytes` bytes of 16 kHz mono
    // 16-bit audio is overdue after `elapsed`; only a strict excess counts.
    static bool processingOverdue(std::size_t recordingBytes, Seconds elapsed);

private:
    TimePoint m_startedAt;
    TimePoint m_windowStart;
    std::optional<TimePoint> m_firstChunkAt;
    bool m_waitingForFirstChunk {false};
    bool m_heardAudio {false};
    bool m_heardSignal {false};
    bool m_noAudioDecided {false};
    bool m_warned {false};
};

} // namespace zorvi
