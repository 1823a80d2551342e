/*
 * Works out local days and clock times in one time zone through ICU. Each operation builds a
 * calendar of its own, set to the moment in question, so calls share no state. Computed times come
 * back in whole milliseconds.
 */
#include "History/HistoryCalendar.h"

#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace zorvi {

namespace {

std::unique_ptr<icu::Calendar> calendarAt(const std::string& timeZoneId, TimePoint time)
{
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone that createTimeZone allocates.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)), status);
    calendar->setTime(static_cast<UDate>(unixMilliseconds(time)), status);
    return calendar;
}

int field(icu::Calendar& calendar, UCalendarDateFields which)
{
    UErrorCode status = U_ZERO_ERROR;
    return calendar.get(which, status);
}

} // namespace

HistoryCalendar::Fields HistoryCalendar::fields(TimePoint time) const
{
    auto calendar = calendarAt(timeZoneId, time);
    // ICU counts months from 0, so January arrives as 0 and leaves as 1; its weekdays already
    // start at 1 for Sunday.
    return Fields {
        .year = field(*calendar, UCAL_YEAR),
        .month = field(*calendar, UCAL_MONTH) + 1,
        .day = field(*calendar, UCAL_DATE),
        .weekday = field(*calendar, UCAL_DAY_OF_WEEK),
        .hour = field(*calendar, UCAL_HOUR_OF_DAY),
        .minute = field(*calendar, UCAL_MINUTE),
    };
}

bool HistoryCalendar::isSameDay(TimePoint left, TimePoint right) const
{
    const Fields a = fields(left);
    const Fields b = fields(right);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

TimePoint HistoryCalendar::addingDays(TimePoint time, int days) const
{
    auto calendar = calendarAt(timeZoneId, time);
    UErrorCode status = U_ZERO_ERROR;
    // Adds calendar days rather than spans of 24 hours, so the local time of day is kept across a
    // clock change.
    calendar->add(UCAL_DATE, days, status);
    const UDate moved = calendar->getTime(status);
    // ICU calls do nothing once the status holds a failure, so this one check covers the steps
    // before it.
    if (U_FAILURE(status))
        return time;
    return fromUnixMilliseconds(static_cast<std::int64_t>(moved));
}

TimePoint HistoryCalendar::startOfDay(TimePoint time) const
{
    auto calendar = calendarAt(timeZoneId, time);
    UErrorCode status = U_ZERO_ERROR;
    // A midnight that happens twice starts the day the first time.
    calendar->setRepeatedWallTimeOption(UCAL_WALLTIME_FIRST);
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    // Setting a field does not yet compute the time; getTime does, so both options must be chosen
    // before that call.
    for (const UCalendarDateFields field : {UCAL_HOUR_OF_DAY, UCAL_MINUTE, UCAL_SECOND, UCAL_MILLISECOND})
        calendar->set(field, 0);
    const UDate start = calendar->getTime(status);
    if (U_FAILURE(status))
        return time;
    return fromUnixMilliseconds(static_cast<std::int64_t>(start));
}

} // namespace zorvi
