#pragma once

#include "Support/Clock.h"

#include <string>

namespace zorvi {

// The Gregorian calendar of one time zone, in which the history groups its
// rows by day and labels their times.
struct HistoryCalendar {
    // An IANA zone id; an unknown id counts as UTC.
    std::string timeZoneId {"UTC"};

    struct Fields {
        int year {0};
        int month {0}; // 1–12
        int day {0};
        int weekday {0}; // 1 = Sunday … 7 = Saturday
        int hour {0};
        int minute {0};
    };

    Fields fields(TimePoint time) const;
    bool isSameDay(TimePoint left, TimePoint right) const;
    TimePoint addingDays(TimePoint time, int days) const;
    // The first moment of the local day that holds `time`: midnight, or the
    // moment the clocks jumped to when that day's midnight does not exist.
    TimePoint startOfDay(TimePoint time) const;

    bool operator==(const HistoryCalendar&) const = default;
};

} // namespace zorvi
