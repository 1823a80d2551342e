#pragma once

#include "Support/Bytes.h"

#include <optional>

namespace zorvi {

// 16-bit integer PCM as a RIFF/WAVE file carries it.
struct WavPcm {
    // Whole frames only.
    Bytes samples {};
    int sampleRate {16000};
    int channels {1};

    bool operator==(const WavPcm&) const = default;
};

namespace WavReader {

// The "fmt " and first "data" chunk of a WAV file of 16-bit integer PCM; none
// for any other format, a data chunk before the format, or a rate or channel
// count no output takes. A data chunk cut short keeps its whole frames.
std::optional<WavPcm> read(const Bytes& data);

// Starts like a RIFF file.
bool looksLikeWav(const Bytes& data);

} // namespace WavReader

} // namespace zorvi
