/*
 * Words the time between a date string and now in English or Arabic: just now, minutes, hours,
 * yesterday, or a day and month. relative tests the shortest spans first and returns early, so the
 * time zone and calendar are built only from one hour on, when the calendar day decides the
 * wording. One calendar is set first to the date and then to now, and the test for yesterday
 * relies on that order. A date that can't be parsed or a calendar that fails gives an empty
 * string.
 */
#include "Interface/L10n.h"

#include "Support/IsoDate.h"
#include "Text/CountText.h"

#include <memory>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace zorvi::L10n {

namespace {

UDate udate(TimePoint time)
{
    return static_cast<UDate>(unixMilliseconds(time));
}

std::unique_ptr<icu::TimeZone> zoneOf(std::string_view timeZoneId)
{
    // ICU answers an unknown id with its unknown zone, which counts as GMT, not with null.
    return std::unique_ptr<icu::TimeZone>(icu::TimeZone::createTimeZone(
        icu::UnicodeString::fromUTF8(icu::StringPiece(timeZoneId.data(), static_cast<int32_t>(timeZoneId.size())))));
}

struct Day {
    int32_t era;
    int32_t year;
    int32_t dayOfYear;
    bool operator==(const Day&) const = default;
};

std::optional<Day> dayOf(icu::Calendar& calendar)
{
    UErrorCode status = U_ZERO_ERROR;
    const Day day {
        calendar.get(UCAL_ERA, status), calendar.get(UCAL_YEAR, status), calendar.get(UCAL_DAY_OF_YEAR, status)};
    if (U_FAILURE(status))
        return std::nullopt;
    return day;
}

std::optional<Day> dayAt(icu::Calendar& calendar, UDate time)
{
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(time, status);
    return U_FAILURE(status) ? std::nullopt : dayOf(calendar);
}

// A fresh formatter on every call; Arabic month names keep Latin digits.
std::string formatted(UDate time, Lang lang, const icu::TimeZone& zone, const char* pattern)
{
    UErrorCode status = U_ZERO_ERROR;
    icu::SimpleDateFormat formatter(
        icu::UnicodeString(pattern), icu::Locale(lang == Lang::ar ? "ar@numbers=latn" : "en_GB"), status);
    if (U_FAILURE(status))
        return {};
    formatter.setTimeZone(zone);
    icu::UnicodeString text;
    formatter.format(time, text);
    std::string out;
    text.toUTF8String(out);
    return out;
}

std::string minutesAgo(std::int64_t minutes, Lang lang)
{
    if (lang != Lang::ar)
        return std::to_string(minutes) + " min ago";
    if (minutes == 1)
        return "منذ دقيقة";
    // The dual after منذ ends differently from the one passed to CountText below, so 2 is written
    // out.
    if (minutes == 2)
        return "منذ دقيقتين";
    return "منذ " + CountText::arabic(minutes, "دقيقة", "دقيقتان", "دقائق");
}

std::string hoursAgo(std::int64_t hours, Lang lang)
{
    if (lang != Lang::ar)
        return hours == 1 ? "1 hour ago" : std::to_string(hours) + " hours ago";
    if (hours == 1)
        return "منذ ساعة";
    if (hours == 2)
        return "منذ ساعتين";
    return "منذ " + CountText::arabic(hours, "ساعة", "ساعتان", "ساعات");
}

} // namespace

std::string relative(std::string_view date, TimePoint now, Lang lang, std::string_view timeZoneId)
{
    const auto parsed = IsoDate::parse(date);
    if (!parsed)
        return {};
    const double seconds = secondsBetween(*parsed, now);
    // Future dates count as just now; the minute rule comes before the day rule,
    // so 23:50 seen at 00:20 is "30 min ago", not "Yesterday".
    if (seconds < 60)
        return lang == Lang::ar ? "الآن" : "Just now";
    if (seconds < 3600)
        return minutesAgo(static_cast<std::int64_t>(seconds / 60), lang);

    const auto zone = zoneOf(timeZoneId);
    UErrorCode status = U_ZERO_ERROR;
    icu::GregorianCalendar calendar(*zone, status);
    const auto thatDay = dayAt(calendar, udate(*parsed));
    const auto today = dayAt(calendar, udate(now));
    if (U_FAILURE(status) || !thatDay || !today)
        return {};
    // A date of 23:00 seen at 01:00 is two hours old but reads "Yesterday": hours are given only
    // within one calendar day.
    if (*thatDay != *today) {
        // The calendar still stands at now, since today was read last. Stepping it back a day
        // crosses month and year ends: 1 January becomes 31 December of the year before.
        calendar.add(UCAL_DATE, -1, status);
        if (U_SUCCESS(status) && dayOf(calendar) == thatDay)
            return lang == Lang::ar ? "أمس" : "Yesterday";
        return formatted(udate(*parsed), lang, *zone, "d MMMM");
    }
    return hoursAgo(static_cast<std::int64_t>(seconds / 3600), lang);
}

} // namespace zorvi::L10n
