/*
 * Turns a raw level into lit bars and notifies on change; an RMS of 0.01 becomes about 0.70, which
 * lights 8 of the 12 bars.
 */
#include "Audio/MicLevelMeter.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

double MicLevelMeter::perceptual(double rms)
{
    return std::min(std::pow(rms, 0.25) * 2.2, 1.0);
}

int MicLevelMeter::litBars(double level)
{
    if (level < 0)
        return 0;
    return static_cast<int>(std::lround(std::min(level, 1.0) * bars));
}

void MicLevelMeter::setLevel(double level)
{
    if (level == m_level)
        return;
    m_level = level;
    if (m_onChange)
        m_onChange();
}

} // namespace zorvi
