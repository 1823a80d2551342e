/*
 * Computes a voice-like signal and builds lists of invented microphones. The signal depends on its
 * arguments alone, so equal arguments give equal samples.
 */
#include "Samples/SampleSignals.h"

#include <algorithm>
#include <cmath>

namespace zorvi::Samples {

std::vector<std::int16_t> syntheticVoice(double seconds, double speech, double noise, double lead)
{
    // The fraction of a sample is cut off; 0.5 seconds give 8000 samples and zero seconds an empty
    // list.
    const auto count = static_cast<std::size_t>(seconds * syntheticVoiceRate);
    std::vector<std::int16_t> samples;
    samples.reserve(count);
    // The fixed seed makes the noise repeatable; the unsigned arithmetic below wraps at 32 bits by
    // definition.
    std::uint32_t state = 7;
    for (std::size_t i = 0; i < count; ++i) {
        state = state * 1103515245U + 12345U;
        // Sixteen bits, 0 to 65535, are mapped onto -1 to 1. The lowest eight are skipped because
        // they repeat soonest in such a generator.
        const double n = static_cast<double>((state >> 8) & 0xFFFFU) / 32767.5 - 1;
        const double t = static_cast<double>(i) / syntheticVoiceRate;
        // After the lead the envelope stays between 0.35 and 1, so the tone swells and fades but
        // never stops.
        const double envelope = t < lead ? 0 : std::abs(std::sin(5.3 * t) * std::cos(1.7 * t)) * 0.65 + 0.35;
        // 220 Hz.
        const double tone = std::sin(t * 1382.300767579509);
        // Noise 0.5 with speech 0.8 can reach 1.3 of full scale, so the sum is limited before the
        // cast to 16 bits.
        const double value = std::clamp((noise * n + speech * tone * envelope) * 32767, -32767.0, 32767.0);
        samples.push_back(static_cast<std::int16_t>(value));
    }
    return samples;
}

std::vector<MicDevice> sampleMics(bool lidClosed)
{
    return MicDevice::applyingLid(lidClosed,
        {
            {.id = "builtin", .name = "Built-in Audio Analog Stereo", .isBuiltIn = true, .isSystemDefault = true},
            {.id = "wired", .name = "External Microphone"},
            {.id = "airpods", .name = "Bluetooth Headset"},
            {.id = "display", .name = "Display Audio Microphone"},
            {.id = "blackhole", .name = "Monitor of Built-in Audio", .osVirtual = true},
        });
}

std::vector<MicDevice> quizDevices()
{
    const std::vector<MicDevice> all = sampleMics(false);
    // The positions rely on the order in sampleMics; index 3, "display", is left out.
    return {all[0], all[1], all[2], all[4]};
}

} // namespace zorvi::Samples
