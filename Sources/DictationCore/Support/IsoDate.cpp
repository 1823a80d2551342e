/*
 * Turns ISO-8601 text into clock times and back, using integer arithmetic throughout. The lenient
 * parse trims the text and brings its fraction to three digits, then leaves the judging to the
 * strict parse, which walks the text once with a shared position and must end exactly at its end.
 * Writing splits the nanosecond count into day, time and fraction. The JSON readers at the end go
 * through the lenient parse and turn its refusal into an exception.
 */
#include "Support/IsoDate.h"

#include "Support/JsonRead.h"
#include "Text/Unicode.h"

#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

namespace zorvi::IsoDate {

namespace {

using namespace std::chrono;

// Reads exactly `width` ASCII digits at `at`, moving past them.
std::optional<int> digits(std::string_view text, std::size_t& at, std::size_t width)
{
    // On failure the position stays where it was, which the fraction loop of `parseExact` relies
    // on: it probes for one more digit and goes on from the same place when there is none.
    if (at + width > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + width; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    at += width;
    return value;
}

// Steps over the character only when it matches, so a caller can test for an optional one and then
// try something else at the same position.
bool literal(std::string_view text, std::size_t& at, char expected)
{
    if (at >= text.size() || text[at] != expected)
        return false;
    ++at;
    return true;
}

bool isNumeric(char32_t scalar)
{
    // This takes in more than ASCII digits, such as Arabic-Indic ones. Within the first three
    // places such a character still fails the strict parse; further on it is cut away with the
    // rest.
    return u_getIntPropertyValue(static_cast<UChar32>(scalar), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

void appendPadded(std::string& out, long long value, int width)
{
    // Twenty characters hold the longest `long long` with its sign, so the conversion fits.
    // Padding goes in front: 5 at width 2 becomes "05". A value wider than `width` is written
    // whole.
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    const auto length = static_cast<int>(end - buffer);
    if (error == std::errc {} && length < width)
        out.append(static_cast<std::size_t>(width - length), '0');
    out.append(buffer, end);
}

// The extremes of the nanosecond count are left out to stay clear of overflow.
constexpr std::int64_t limitSeconds = duration_cast<seconds>(TimePoint::duration::max()).count() - 1;

} // namespace

TimePoint earliest()
{
    return TimePoint(seconds {-limitSeconds});
}

TimePoint latest()
{
    return TimePoint(seconds {limitSeconds});
}

std::optional<TimePoint> parse(std::string_view text, OutOfRange outOfRange)
{
    const std::string trimmed = Unicode::trimWhitespace(text);
    // Text without a dot needs no reshaping; the strict parse takes a missing fraction as zero.
    const auto dot = trimmed.find('.');
    if (dot == std::string::npos)
        return parseExact(trimmed, Zone::utcOrOffset, outOfRange);

    // The fraction runs over the characters after the dot that count as numbers;
    // it is cut or padded to three of them before the strict parse.
    const std::string_view afterDot = std::string_view(trimmed).substr(dot + 1);
    std::size_t runBytes = 0;
    std::vector<std::string_view> run;
    for (std::string_view cluster : Unicode::graphemes(afterDot)) {
        // Only the first scalar of a cluster decides, and the run ends at the first cluster that
        // is not a number, normally the zone designator.
        if (!isNumeric(Unicode::scalars(cluster).front()))
            break;
        run.push_back(cluster);
        runBytes += cluster.size();
    }
    // A dot must be followed by at least one number: "09.Z" is refused rather than read as
    // "09.000Z".
    if (run.empty())
        return std::nullopt;
    std::string fraction;
    // ".25" has a run of two and becomes "250"; ".9999" has a run of four and becomes "999".
    for (std::size_t i = 0; i < 3; ++i)
        fraction += i < run.size() ? std::string(run[i]) : std::string("0");

    // What follows the run is kept as it stands, so a missing designator or stray text still
    // reaches the strict parse and fails there.
    const std::string rebuilt = trimmed.substr(0, dot) + "." + fraction + std::string(afterDot.substr(runBytes));
    return parseExact(rebuilt, Zone::utcOrOffset, outOfRange);
}

std::optional<TimePoint> parseExact(std::string_view text, Zone zone, OutOfRange outOfRange)
{
    std::size_t at = 0;
    auto year = digits(text, at, 4);
    if (!year || !literal(text, at, '-'))
        return std::nullopt;
    auto month = digits(text, at, 2);
    if (!month || !literal(text, at, '-'))
        return std::nullopt;
    auto day = digits(text, at, 2);
    if (!day || !literal(text, at, 'T'))
        return std::nullopt;
    auto hour = digits(text, at, 2);
    if (!hour || !literal(text, at, ':'))
        return std::nullopt;
    auto minute = digits(text, at, 2);
    if (!minute || !literal(text, at, ':'))
        return std::nullopt;
    auto second = digits(text, at, 2);
    if (!second)
        return std::nullopt;
    std::int64_t nanosecond = 0;
    if (literal(text, at, '.')) {
        std::size_t count = 0;
        // A tenth digit is left unread and then fails as a zone designator, so longer fractions
        // are refused, not cut.
        for (; count < 9; ++count) {
            auto digit = digits(text, at, 1);
            if (!digit)
                break;
            nanosecond = nanosecond * 10 + *digit;
        }
        if (count == 0)
            return std::nullopt;
        // Scales the digits read to nanoseconds: ".25" gives 25 after two digits, and seven more
        // factors of ten make it 250000000.
        for (std::size_t pad = count; pad < 9; ++pad)
            nanosecond *= 10;
    }

    int offsetMinutes = 0;
    if (!literal(text, at, 'Z')) {
        if (zone == Zone::utcOnly || at >= text.size() || (text[at] != '+' && text[at] != '-'))
            return std::nullopt;
        // The sign is kept apart from the hours so that "-00:30" comes out as -30 minutes; a
        // signed zero hour would lose it.
        const int sign = text[at++] == '-' ? -1 : 1;
        auto offsetHours = digits(text, at, 2);
        if (!offsetHours || !literal(text, at, ':'))
            return std::nullopt;
        auto offsetMinute = digits(text, at, 2);
        if (!offsetMinute || *offsetHours > 23 || *offsetMinute > 59)
            return std::nullopt;
        offsetMinutes = sign * (*offsetHours * 60 + *offsetMinute);
    }
    if (at != text.size())
        return std::nullopt;

    const year_month_day date {std::chrono::year {*year}, std::chrono::month {static_cast<unsigned>(*month)},
        std::chrono::day {static_cast<unsigned>(*day)}};
    // The digits alone would allow 30 February or 24:00. A leap second written as 60 is refused
    // too.
    if (!date.ok() || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // The offset is subtracted to reach UTC: 08:05 at "+03:00" is 180 minutes ahead, so it becomes
    // 05:05.
    const std::int64_t secondsSinceEpoch = sys_days {date}.time_since_epoch().count() * std::int64_t {86400}
        + *hour * 3600 + *minute * 60 + *second - offsetMinutes * 60;
    // Any year 0000 to 9999 fits in seconds; only the clock's nanosecond count can overflow.
    if (secondsSinceEpoch > limitSeconds || secondsSinceEpoch < -limitSeconds) {
        if (outOfRange == OutOfRange::refuse)
            return std::nullopt;
        return secondsSinceEpoch > 0 ? latest() : earliest();
    }
    // The fraction is added forward even before 1970: 23:59:59.5 on 31 December 1969 is -1 s plus
    // 500000000 ns. In the last second allowed, 9223372035, a full fraction still stays below the
    // clock's end at about 9223372036.85 s.
    return TimePoint(duration_cast<TimePoint::duration>(seconds {secondsSinceEpoch} + nanoseconds {nanosecond}));
}

std::string string(TimePoint date, Fraction fraction)
{
    // Split in whole numbers first: the day an instant near the clock's ends
    // falls on may begin or end outside the nanosecond range.
    const std::int64_t count = duration_cast<nanoseconds>(date.time_since_epoch()).count();
    std::int64_t wholeSeconds = count / 1'000'000'000;
    std::int64_t subsecond = count % 1'000'000'000;
    // Division rounds toward zero, so an instant before 1970 leaves a negative remainder. For
    // -500000000 ns the parts 0 and -500000000 become -1 s and 500000000 ns, which prints as
    // 23:59:59.500.
    if (subsecond < 0) {
        subsecond += 1'000'000'000;
        --wholeSeconds;
    }
    const sys_seconds instant {seconds {wholeSeconds}};
    // `floor` rounds toward the past, so the time of day is not negative for dates before 1970
    // either.
    const auto day = floor<days>(instant);
    const year_month_day ymd {day};
    const hh_mm_ss time {instant - day};

    std::string out;
    appendPadded(out, static_cast<int>(ymd.year()), 4);
    out += '-';
    appendPadded(out, static_cast<unsigned>(ymd.month()), 2);
    out += '-';
    appendPadded(out, static_cast<unsigned>(ymd.day()), 2);
    out += 'T';
    appendPadded(out, time.hours().count(), 2);
    out += ':';
    appendPadded(out, time.minutes().count(), 2);
    out += ':';
    appendPadded(out, time.seconds().count(), 2);
    out += '.';
    if (fraction == Fraction::milliseconds)
        appendPadded(out, subsecond / 1'000'000, 3);
    else
        appendPadded(out, subsecond, 9);
    out += 'Z';
    return out;
}

TimePoint read(const Json& value, OutOfRange outOfRange)
{
    auto date = parse(JsonRead::asString(value), outOfRange);
    if (!date)
        throw JsonDecodeError({}, "Not an ISO-8601 date");
    return *date;
}

TimePoint decode(const Json& object, std::string_view key)
{
    // The reader runs with the default policy, so a date outside the clock's range is refused
    // here, not clamped.
    return JsonRead::required(object, key, [](const Json& value) { return read(value); });
}

std::optional<TimePoint> decodeIfPresent(const Json& object, std::string_view key)
{
    return JsonRead::optional(object, key, [](const Json& value) { return read(value); });
}

} // namespace zorvi::IsoDate
