#include "IndicatorModel/IndicatorTimerText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace zorvi::IndicatorTimerText {

std::string text(double elapsedSeconds)
{
    // Truncated toward zero; NaN and spans before the start count as none,
    // and a span too large for a counter stops at the largest one.
    double whole = std::isnan(elapsedSeconds) ? 0 : std::trunc(elapsedSeconds);
    whole = std::clamp(whole, 0.0, static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    const auto seconds = static_cast<std::int64_t>(whole);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld:%02lld", static_cast<long long>(seconds / 60),
        static_cast<long long>(seconds % 60));
    return buffer;
}

} // namespace zorvi::IndicatorTimerText
