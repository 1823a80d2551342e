#pragma once

#include "Support/Bytes.h"

#include <cmath>
#include <cstdint>

namespace zorvi::test {

// A 220 Hz tone as 16 kHz mono 16-bit PCM, loud enough to count as speech.
inline Bytes tone(int milliseconds)
{
    Bytes pcm;
    for (int i = 0; i < milliseconds * 16; ++i) {
        const auto sample = static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 220 * i / 16000.0));
        pcm.push_back(static_cast<std::uint8_t>(sample & 0xff));
        pcm.push_back(static_cast<std::uint8_t>((sample >> 8) & 0xff));
    }
    return pcm;
}

} // namespace zorvi::test
