#pragma once

#include "Support/Clock.h"

#include <chrono>
#include <cstdint>

namespace zorvi::fixtures {

// The moment the time-driven stories start from, and moments after it.
inline const TimePoint noon = fromUnixSeconds(1'800'000'000);

inline TimePoint after(double seconds)
{
    return noon + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
}

inline TimePoint afterNanoseconds(std::int64_t nanoseconds)
{
    return noon + std::chrono::nanoseconds(nanoseconds);
}

} // namespace zorvi::fixtures
