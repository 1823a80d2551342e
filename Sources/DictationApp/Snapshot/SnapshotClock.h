#pragma once

#include "Support/Clock.h"

#include <string_view>

namespace zorvi::app {

// The fixed time every sample of the snapshot mode is told: 2026-10-14
// 16:00:00 UTC, in the time zone "Africa/Cairo".
namespace SnapshotClock {

inline constexpr std::string_view timeZone = "Africa/Cairo";
TimePoint sampleNow();

} // namespace SnapshotClock

} // namespace zorvi::app
