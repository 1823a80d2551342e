/*
 * Converts between day strings and day numbers counted from 1970-01-01, and does all arithmetic on
 * the numbers. Parsing is lenient and goes through number, which add, date, weekday and isDay
 * share, while format is the single place that writes the strict form. Results that number and add
 * give are held to the clock's range; text does no such check on the day number it is handed.
 */
#include "Insights/CivilDay.h"

#include "History/HistoryCalendar.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>
#include <tuple>
#include <vector>

namespace zorvi::CivilDay {

namespace {

// The days the clock can hold, whole days only (about 1677-09-22 to 2262-04-10).
constexpr std::int64_t civilDayNanoseconds = 86'400'000'000'000;
// Both bounds sit one day inside the truncated quotients, at -106750 and 106750, so a day number
// between them times the nanoseconds of a day fits 64 bits.
constexpr std::int64_t firstCivilDay = std::numeric_limits<std::int64_t>::min() / civilDayNanoseconds + 1;
constexpr std::int64_t lastCivilDay = std::numeric_limits<std::int64_t>::max() / civilDayNanoseconds - 1;

// Days from 1970-01-01 to the first of a month of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day)
{
    // Years are counted from March, which puts the leap day last; January and February therefore
    // belong to the year before.
    year -= month <= 2 ? 1 : 0;
    // An era is 400 years, or 146097 days. Subtracting 399 first makes the division round down for
    // negative years.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const std::int64_t yearOfEra = year - era * 400;
    // With March as month 0, (153 * m + 2) / 5 gives the days before month m: 31 for April, 61 for
    // May.
    const std::int64_t dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

// The inverse of daysFromCivil, using the same March-based years and eras.
Civil civilFromDays(std::int64_t days)
{
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t dayOfEra = days - era * 146097;
    // The corrections take out leap days so that the last day of an era stays in its year: 146096
    // becomes 145999, and dividing by 365 gives 399, not 400.
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t shifted = (5 * dayOfYear + 2) / 153;
    const auto day = static_cast<unsigned>(dayOfYear - (153 * shifted + 2) / 5 + 1);
    const auto month = static_cast<unsigned>(shifted < 10 ? shifted + 3 : shifted - 9);
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

// An optional "+" followed by decimal digits that fit a 64-bit integer.
std::optional<std::int64_t> integerPiece(std::string_view piece)
{
    // std::from_chars does not accept a leading plus, so it is removed here.
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The end check refuses a piece with trailing characters, such as "14x".
    if (error != std::errc() || end != piece.data() + piece.size() || value < 0)
        return std::nullopt;
    return value;
}

std::string format(std::int64_t year, unsigned month, unsigned day)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%04lld-%02u-%02u", static_cast<long long>(year), month, day);
    return buffer;
}

std::optional<std::int64_t> inClockRange(std::int64_t dayNumber)
{
    if (dayNumber < firstCivilDay || dayNumber > lastCivilDay)
        return std::nullopt;
    return dayNumber;
}

} // namespace

std::string of(TimePoint instant, const std::string& timeZoneId)
{
    const HistoryCalendar::Fields fields = HistoryCalendar {timeZoneId}.fields(instant);
    return format(fields.year, static_cast<unsigned>(fields.month), static_cast<unsigned>(fields.day));
}

std::optional<std::int64_t> number(std::string_view text)
{
    std::vector<std::int64_t> numbers;
    std::size_t start = 0;
    while (start <= text.size()) {
        // A missing hyphen makes end the text's size, so start then passes it and the loop ends
        // after the last piece.
        const std::size_t end = std::min(text.find('-', start), text.size());
        if (const auto value = integerPiece(text.substr(start, end - start)))
            numbers.push_back(*value);
        if (numbers.size() > 3)
            return std::nullopt;
        start = end + 1;
    }
    if (numbers.size() != 3)
        return std::nullopt;
    // Far beyond the clock's years, months and days cannot come back into range.
    constexpr std::int64_t bound = 1'000'000'000;
    const auto [year, month, day] = std::tuple(numbers[0], numbers[1], numbers[2]);
    // This must precede the multiplication, since a 19-digit year times 12 could overflow.
    if (year > bound || month > bound || day > bound)
        return std::nullopt;
    // Months carry into years and days into months, as a lenient calendar does.
    const std::int64_t months = year * 12 + (month - 1);
    // Rounds down for negative totals too. "2025-13-01" gives 24312 months, hence year 2026 and
    // month 1; month 0 of year 0 gives -1, hence December of year -1.
    const std::int64_t carriedYear = months >= 0 ? months / 12 : (months - 11) / 12;
    const std::int64_t carriedMonth = months - carriedYear * 12 + 1;
    return inClockRange(daysFromCivil(carriedYear, carriedMonth, 1) + (day - 1));
}

std::string text(std::int64_t dayNumber)
{
    const Civil civil = civilFromDays(dayNumber);
    return format(civil.year, civil.month, civil.day);
}

std::optional<TimePoint> date(std::string_view text)
{
    const auto dayNumber = number(text);
    if (!dayNumber)
        return std::nullopt;
    return TimePoint {} + std::chrono::duration_cast<TimePoint::duration>(std::chrono::days(*dayNumber));
}

std::optional<std::string> add(std::string_view day, std::int64_t days)
{
    const auto dayNumber = number(day);
    // Limiting the step first keeps the sum below from overflowing, even for the extreme 64-bit
    // values.
    if (!dayNumber || days > lastCivilDay - firstCivilDay || days < firstCivilDay - lastCivilDay)
        return std::nullopt;
    const auto moved = inClockRange(*dayNumber + days);
    if (!moved)
        return std::nullopt;
    return text(*moved);
}

// The second remainder lifts negative results: day -5 gives -1, then 6, a Saturday.
std::optional<int> weekday(std::string_view day)
{
    const auto dayNumber = number(day);
    if (!dayNumber)
        return std::nullopt;
    // 1970-01-01 was a Thursday.
    return static_cast<int>(((*dayNumber + 4) % 7 + 7) % 7);
}

// Compares the text with its own rewriting, so "2025-5-14" parses but is no day string.
bool isDay(std::string_view day)
{
    const auto dayNumber = number(day);
    return dayNumber && text(*dayNumber) == day;
}

} // namespace zorvi::CivilDay
