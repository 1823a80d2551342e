/*
 * Builds the fixed sample time from a calendar date and an hour offset, reading no system clock.
 */
#include "Snapshot/SnapshotClock.h"

#include <chrono>

namespace zorvi::app::SnapshotClock {

TimePoint sampleNow()
{
    using namespace std::chrono;
    return TimePoint {sys_days {year {2026} / October / 14} + hours {16}};
}

} // namespace zorvi::app::SnapshotClock
