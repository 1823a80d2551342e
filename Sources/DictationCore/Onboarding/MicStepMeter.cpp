/*
 * Scales a perceptual level to bars: 0.5 gives floor(12.5), so 12.
 */
#include "Onboarding/MicStepMeter.h"

#include <algorithm>
#include <cmath>

namespace zorvi::MicStepMeter {

int litBars(double level)
{
    // Checked first, because converting a NaN to int is undefined.
    if (std::isnan(level) || level < 0)
        return 0;
    return static_cast<int>(std::floor(std::min(level, 1.0) * bars + 0.5));
}

} // namespace zorvi::MicStepMeter
