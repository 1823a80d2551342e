/*
 * Turns a moment into the Julian day number of its local date, reusing one ICU calendar between
 * calls. The calendar is rebuilt first if the zone differs, and only then set to the moment and
 * read.
 */
#include "Notices/LocalDays.h"

#include <unicode/calendar.h>
#include <unicode/gregocal.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

namespace zorvi {

LocalDays::LocalDays() = default;
LocalDays::~LocalDays() = default;
LocalDays::LocalDays(LocalDays&&) noexcept = default;
LocalDays& LocalDays::operator=(LocalDays&&) noexcept = default;

std::optional<std::int64_t> LocalDays::day(double unixSeconds, const std::string& timeZoneId)
{
    std::unique_ptr<icu::TimeZone> zone;
    if (timeZoneId.empty()) {
        // The host's zone is read anew every time, as it may have changed.
        zone.reset(icu::TimeZone::detectHostTimeZone());
        // The host's zone is unchanged, so dropping the new object keeps the present calendar.
        if (m_calendar && m_zoneId == timeZoneId && m_calendar->getTimeZone() == *zone)
            zone.reset();
    } else if (m_zoneId != timeZoneId) {
        // For an unknown identifier ICU gives a zone that behaves like GMT, not null.
        zone.reset(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZoneId)));
    }
    if (zone) {
        m_zoneId = timeZoneId;
        UErrorCode status = U_ZERO_ERROR;
        // The calendar takes ownership of the zone, hence release().
        m_calendar = std::make_unique<icu::GregorianCalendar>(zone.release(), status);
        if (U_FAILURE(status))
            m_calendar.reset();
    }
    if (!m_calendar)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    // ICU counts in milliseconds. In UTC, 0 seconds gives day 2440588 and 86400 gives 2440589.
    m_calendar->setTime(unixSeconds * 1000.0, status);
    const std::int32_t julianDay = m_calendar->get(UCAL_JULIAN_DAY, status);
    if (U_FAILURE(status))
        return std::nullopt;
    return julianDay;
}

} // namespace zorvi
