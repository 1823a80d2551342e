/*
 * Measures the loudness of audio chunks and turns the age of a dictation into at most one action
 * per check. noteChunk records when audio first came and whether it held signal or speech; check
 * reads those flags, so a chunk must be noted before the check that should count it. The verdict
 * on the audio is settled once, and the age limits are tested whenever it has nothing to report.
 */
#include "Dictation/RecordingLimits.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

float Level::rms(std::span<const std::uint8_t> pcm16)
{
    // An odd last byte is dropped by the division.
    const std::size_t samples = pcm16.size() / 2;
    if (samples == 0)
        return 0;
    double sum = 0;
    for (std::size_t i = 0; i < samples; ++i) {
        // Low byte first: 00 40 becomes 0x4000 or 16384, a sample of 0.5. The signed cast makes FF
        // FF a quiet -1 instead of 65535.
        const auto raw = static_cast<std::uint16_t>(pcm16[2 * i] | (pcm16[2 * i + 1] << 8));
        const double sample = static_cast<double>(static_cast<std::int16_t>(raw)) / 32768.0;
        sum += sample * sample;
    }
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples)));
}

RecordingLimits::RecordingLimits(TimePoint startedAt)
    : m_startedAt(startedAt)
    , m_windowStart(startedAt)
{ }

// Bounds are compared as "start + bound" so that a start in the distant past
// never overflows a subtraction.
void RecordingLimits::noteChunk(std::span<const std::uint8_t> chunk, TimePoint at)
{
    if (!m_firstChunkAt) {
        m_firstChunkAt = at;
        // A late microphone still gets a full window from its first chunk.
        if (m_waitingForFirstChunk)
            m_windowStart = at;
    }
    if (m_noAudioDecided || m_heardAudio)
        return;
    if (!m_heardSignal)
        m_heardSignal = std::any_of(chunk.begin(), chunk.end(), [](std::uint8_t byte) { return byte != 0; });
    // A loud chunk at or past the window's end does not count, even if check has not yet given its
    // verdict.
    if (at < m_windowStart + noAudioWindow && Level::rms(chunk) >= silenceRms)
        m_heardAudio = true;
}

std::optional<RecordingLimitAction> RecordingLimits::check(TimePoint at)
{
    if (!m_noAudioDecided) {
        if (!m_firstChunkAt) {
            if (at >= m_startedAt + openTimeout) {
                m_noAudioDecided = true;
                return RecordingLimitAction::openTimeout;
            }
            // Needs a check from 5 s up to 8 s that finds no chunk; a first chunk at 6 s then
            // moves the window's end to 11 s.
            if (at >= m_startedAt + noAudioWindow)
                m_waitingForFirstChunk = true;
        } else if (at >= m_windowStart + noAudioWindow) {
            m_noAudioDecided = true;
            if (!m_heardAudio)
                return m_heardSignal ? RecordingLimitAction::noAudio : RecordingLimitAction::micMuted;
        }
    }
    // No flag guards this, so stop is returned again on later checks, whereas warn is given once.
    if (at >= m_startedAt + maxHold)
        return RecordingLimitAction::stop;
    if (at < m_startedAt + warnAt)
        return std::nullopt;
    if (m_warned)
        return std::nullopt;
    m_warned = true;
    return RecordingLimitAction::warn;
}

// A tenth of the audio's length plus 2 s, kept between 12 and 62 s: 60 s of audio gives 12, 300 s
// gives 32, 600 s or more gives 62.
double RecordingLimits::processingTimeout(double audioSeconds)
{
    const double scaled = 0.1 * audioSeconds;
    if (scaled >= 10)
        return std::min(scaled, 60.0) + 2;
    return 12;
}

bool RecordingLimits::processingOverdue(std::size_t recordingBytes, Seconds elapsed)
{
    // 16000 samples of 2 bytes make a second, so 3200000 bytes are 100 s and overdue after 12 s.
    const double audioSeconds = static_cast<double>(recordingBytes) / 32000.0;
    return elapsed.count() > processingTimeout(audioSeconds);
}

} // namespace zorvi
