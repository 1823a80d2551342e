#pragma once

#include "Audio/MicDevice.h"

#include <cstdint>
#include <vector>

namespace zorvi::Samples {

// 16 kHz mono samples for the microphone states: `lead` seconds of noise
// alone, then a 220 Hz tone of peak `speech` that swells and fades slowly over
// the noise. Levels are fractions of full scale; the noise is the same on
// every call. `seconds` is finite and not negative.
std::vector<std::int16_t> syntheticVoice(double seconds, double speech, double noise, double lead);

inline constexpr int syntheticVoiceRate = 16000;

// Five microphones: "builtin" (built in, the system default), "wired",
// "airpods", "display" and "blackhole" (virtual), in this order; with the lid
// closed the built-in one cannot record.
std::vector<MicDevice> sampleMics(bool lidClosed = false);

// The microphones of the comparison quiz: the first three and the virtual one.
std::vector<MicDevice> quizDevices();

} // namespace zorvi::Samples
