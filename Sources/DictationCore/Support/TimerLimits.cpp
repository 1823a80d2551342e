/*
 * Bounds a delay to 0 through `maxDelay`; NaN needs its own test because ordered comparisons with
 * it are false.
 */
#include "Support/TimerLimits.h"

#include <cmath>

namespace zorvi::TimerLimits {

Seconds clamp(Seconds delay)
{
    if (std::isnan(delay.count()) || delay.count() < 0)
        return Seconds {0};
    return delay > maxDelay ? maxDelay : delay;
}

} // namespace zorvi::TimerLimits
