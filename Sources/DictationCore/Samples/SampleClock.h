#pragma once

#include "History/HistoryCalendar.h"
#include "Support/Clock.h"

#include <string_view>

namespace zorvi::Samples {

// The one "now" of every sample of the snapshot mode: 2026-10-14 16:00:00 UTC.
// Days, months and the insights time zone are those of Cairo, whatever the
// machine's own zone is, so that every machine draws the same images.
inline constexpr std::string_view sampleNowText = "2026-10-14T16:00:00Z";
inline constexpr std::string_view cairoZone = "Africa/Cairo";

TimePoint sampleNow();
HistoryCalendar cairo();

// An instant of the samples, written as ISO-8601 text; a text that does not
// parse is a fault of the samples themselves and ends the process.
TimePoint sampleInstant(std::string_view isoText);

} // namespace zorvi::Samples
