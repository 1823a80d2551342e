#include "History/StoredDate.h"

#include <chrono>
#include <cmath>
#include <cstdint>

namespace zorvi::StoredDate {

namespace {

constexpr std::int64_t nanosecondsPerStoredMillisecond = 1'000'000;
// The widest millisecond count whose nanoseconds still fit a TimePoint.
constexpr double largestStoredMilliseconds = 9'223'372'036'853.0;

} // namespace

// The whole milliseconds and their fraction are converted apart, so that a
// whole millisecond comes back exactly.
std::optional<TimePoint> fromMilliseconds(double milliseconds)
{
    if (!std::isfinite(milliseconds) || std::fabs(milliseconds) > largestStoredMilliseconds)
        return std::nullopt;
    const double whole = std::floor(milliseconds);
    const auto nanoseconds = static_cast<std::int64_t>(whole) * nanosecondsPerStoredMillisecond
        + std::llround((milliseconds - whole) * nanosecondsPerStoredMillisecond);
    return TimePoint(std::chrono::duration_cast<TimePoint::duration>(std::chrono::nanoseconds(nanoseconds)));
}

} // namespace zorvi::StoredDate
