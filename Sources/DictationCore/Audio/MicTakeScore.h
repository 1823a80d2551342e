#pragma once

#include <cstdint>
#include <vector>

namespace zorvi {

// How far a recorded voice stands above the background: root-mean-square levels
// of samples scaled to -1…1.
struct MicTakeScore {
    double speech {0};
    // The level of the quietest 0.3 s window.
    double noise {0};

    static constexpr double noiseWindowSeconds {0.3};

    double score() const { return speech - noise; }

    static MicTakeScore measure(const std::vector<std::int16_t>& samples, int sampleRate);
    // A level as a bar length 0…1 over the 60 dB below full scale.
    static double bar(double level);

    bool operator==(const MicTakeScore&) const = default;
};

} // namespace zorvi
