/*
 * Scores a take by comparing its overall level with that of its quietest stretch, which stands for
 * the background. Takes without samples score zero.
 */
#include "Audio/MicTakeScore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvi {

MicTakeScore MicTakeScore::measure(const std::vector<std::int16_t>& samples, int sampleRate)
{
    if (samples.empty())
        return {};
    // Running sums of squares, so that every window's sum is one subtraction.
    std::vector<double> sums(samples.size() + 1, 0.0);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double x = samples[i] / 32768.0;
        sums[i + 1] = sums[i] + x * x;
    }
    const double speech = std::sqrt(sums.back() / static_cast<double>(samples.size()));
    // 0.3 s, rounded toward zero, without the rounding of 0.3 in floating point.
    const std::size_t window = static_cast<std::size_t>(std::max(sampleRate, 0)) * 3 / 10;
    // Without room for more than one window, both levels are equal and the score is 0.
    if (window == 0 || window >= samples.size())
        return {speech, speech};
    // Windows start 10 ms apart: at 16000 Hz, 4800 samples long and 160 apart. Below 100 Hz the
    // division would give 0 and the loop would never advance.
    const std::size_t step = sampleRate < 100 ? 1 : static_cast<std::size_t>(sampleRate / 100);
    double quietest = std::numeric_limits<double>::infinity();
    for (std::size_t start = 0; start + window <= samples.size(); start += step)
        quietest = std::min(quietest, sums[start + window] - sums[start]);
    return {speech, std::sqrt(std::max(quietest, 0.0) / static_cast<double>(window))};
}

double MicTakeScore::bar(double level)
{
    // The floor keeps the logarithm finite for silence; a level of 0.1 is -20 dB, a bar of about
    // 0.67.
    const double decibels = 20 * std::log10(std::max(level, 0.000000001));
    return std::clamp((decibels + 60) / 60, 0.0, 1.0);
}

} // namespace zorvi
