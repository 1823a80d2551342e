/*
 * Formats a moment as a day and short month name by asking an ICU calendar for its fields in the
 * given zone, then looking the month up in a fixed English or Arabic table.
 */
#include "DataExport/DataExportCopy.h"

#include <algorithm>
#include <array>
#include <memory>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>

namespace zorvi::DataExportCopy {

namespace {

// Both tables run from January at index 0 and must keep the same order, as one index serves
// either.
constexpr std::array<std::string_view, 12> englishMonths
    = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<std::string_view, 12> arabicMonths
    = {"يناير", "فبراير", "مارس", "أبريل", "مايو", "يونيو", "يوليو", "أغسطس", "سبتمبر", "أكتوبر", "نوفمبر", "ديسمبر"};

} // namespace

std::string dayMonth(TimePoint date, std::string_view timeZoneId, bool arabic)
{
    int day = 1;
    int month = 1;
    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the time zone. Naming the Gregorian class keeps the default
    // locale from choosing another calendar.
    icu::GregorianCalendar calendar(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
                                        icu::StringPiece(timeZoneId.data(), static_cast<int32_t>(timeZoneId.size())))),
        status);
    if (U_SUCCESS(status)) {
        calendar.setTime(static_cast<UDate>(unixMilliseconds(date)), status);
        const int32_t calendarDay = calendar.get(UCAL_DATE, status);
        const int32_t calendarMonth = calendar.get(UCAL_MONTH, status);
        if (U_SUCCESS(status)) {
            day = calendarDay;
            // ICU counts months from 0, so March arrives as 2, becomes 3 here and reads index 2
            // below. The clamp keeps that index within the table.
            month = std::clamp(calendarMonth + 1, 1, 12);
        }
    }
    const auto& names = arabic ? arabicMonths : englishMonths;
    return std::to_string(day) + " " + std::string(names[static_cast<std::size_t>(month - 1)]);
}

} // namespace zorvi::DataExportCopy
