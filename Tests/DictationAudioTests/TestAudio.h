#pragma once

#include "Support/Bytes.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

namespace zorvi::fixtures {

// 16 kHz mono 16-bit little-endian PCM of a tone whose pitch glides, so that
// an encoder cannot reduce it to one steady line.
inline Bytes gliding(std::int64_t frames, double amplitude = 0.3)
{
    Bytes pcm;
    pcm.reserve(static_cast<std::size_t>(2 * frames));
    double phase = 0;
    for (std::int64_t index = 0; index < frames; ++index) {
        const double frequency = 300.0 + 500.0 * static_cast<double>(index % 16000) / 16000.0;
        phase += 2 * std::numbers::pi * frequency / 16000.0;
        const auto sample = static_cast<std::int16_t>(std::lround(amplitude * 32767.0 * std::sin(phase)));
        pcm.push_back(static_cast<std::uint8_t>(sample & 0xff));
        pcm.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    return pcm;
}

// Root-mean-square level of 16-bit little-endian PCM, from 0 to 1.
inline double rms(const Bytes& pcm)
{
    double sum = 0;
    const std::size_t count = pcm.size() / 2;
    for (std::size_t index = 0; index < count; ++index) {
        const auto sample = static_cast<std::int16_t>(pcm[2 * index] | (pcm[2 * index + 1] << 8));
        sum += static_cast<double>(sample) * sample;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) / 32768.0 : 0.0;
}

// The names of the ".m4a" files in `folder`.
inline std::vector<std::string> m4aFiles(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator entries(folder, error), end; !error && entries != end;
         entries.increment(error)) {
        if (entries->path().extension() == ".m4a")
            names.push_back(entries->path().filename().string());
    }
    return names;
}

} // namespace zorvi::fixtures
