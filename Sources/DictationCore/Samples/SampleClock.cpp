/*
 * Parses the sample texts into instants, ending the process with the text on stderr when one
 * fails, and hands out the fixed time and calendar.
 */
#include "Samples/SampleClock.h"

#include "Support/IsoDate.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace zorvi::Samples {

TimePoint sampleInstant(std::string_view isoText)
{
    const std::optional<TimePoint> parsed = IsoDate::parse(isoText);
    if (!parsed) {
        std::fprintf(stderr, "zorvi: the sample date %s does not parse\n", std::string(isoText).c_str());
        std::abort();
    }
    return *parsed;
}

TimePoint sampleNow()
{
    // Parsed on the first call; later calls return the same instant.
    static const TimePoint now = sampleInstant(sampleNowText);
    return now;
}

HistoryCalendar cairo()
{
    return HistoryCalendar {.timeZoneId = std::string(cairoZone)};
}

} // namespace zorvi::Samples
