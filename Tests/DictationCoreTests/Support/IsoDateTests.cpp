/*
 * Pins how ISO-8601 date-times are read, written and taken from JSON members. Reading turns text
 * into an instant of the clock or into nullopt; an option clamps instants outside the clock's
 * range to its ends instead. Writing gives UTC with milliseconds or nanoseconds, cutting what is
 * finer. The member readers add an error that names the key, and they treat an absent member
 * according to whether it is optional.
 */
#include "Support/IsoDate.h"

#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using namespace std::chrono;

// Builds the expected instants by calendar arithmetic, independent of the parser under test.
// Nothing is checked here, so callers must pass real calendar dates.
TimePoint utc(int y, unsigned m, unsigned d, int hh, int mm, int ss, int ms = 0)
{
    return time_point_cast<TimePoint::duration>(
        sys_days {year {y} / m / d} + hours {hh} + minutes {mm} + seconds {ss} + milliseconds {ms});
}

TEST(IsoDate, ParsesInternetDateTimes)
{
    struct Case {
        std::string text;
        TimePoint instant;
    };
    // An offset is subtracted from the written time: 08:05:09+03:00 is 05:05:09 UTC, and
    // 01:05:09-04:30 is 05:35:09 UTC. Carrying may cross a year, as the last row does.
    const Case cases[] = {
        {"2025-03-01T08:05:09Z", utc(2025, 3, 1, 8, 5, 9)},
        {"2025-03-01T08:05:09+03:00", utc(2025, 3, 1, 5, 5, 9)},
        {"2025-03-01T01:05:09-04:30", utc(2025, 3, 1, 5, 35, 9)},
        {"2025-03-01T08:05:09.5Z", utc(2025, 3, 1, 8, 5, 9, 500)},
        {"2025-03-01T08:05:09.12Z", utc(2025, 3, 1, 8, 5, 9, 120)},
        {"2025-03-01T08:05:09.250Z", utc(2025, 3, 1, 8, 5, 9, 250)},
        // Cut, not rounded.
        {"2025-03-01T08:05:09.123456789+00:00", utc(2025, 3, 1, 8, 5, 9, 123)},
        {"2025-03-01T08:05:09.9999Z", utc(2025, 3, 1, 8, 5, 9, 999)},
        {" 2025-03-01T08:05:09Z", utc(2025, 3, 1, 8, 5, 9)},
        {"2025-03-01T08:05:09Z\t", utc(2025, 3, 1, 8, 5, 9)},
        {"\xC2\xA0"
         "2025-03-01T08:05:09Z",
            utc(2025, 3, 1, 8, 5, 9)},
        {"2024-02-29T23:59:59Z", utc(2024, 2, 29, 23, 59, 59)},
        {"1969-12-31T23:59:59.999Z", utc(1969, 12, 31, 23, 59, 59, 999)},
        {"2025-01-01T00:30:00+01:00", utc(2024, 12, 31, 23, 30, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsoDate::parse(c.text), c.instant) << c.text;
}

TEST(IsoDate, RejectsWhatIsNotADate)
{
    // Several rows are near misses of accepted texts: a line break at an end is refused although a
    // space or tab there is not, a dot needs digits after it, and an offset needs both its colon
    // and its minutes.
    const char* texts[] = {
        "",
        "yesterday",
        "2025-03-01T08:05:09.Z",
        "2025-03-01",
        "2025-03-01 08:05:09Z",
        "2025-03-01T08:05:09",
        "2025-03-01T08:05:09.123",
        "2025-03-01T08:05:09Z\n",
        "\n2025-03-01T08:05:09Z",
        "2025-03-01T08:05Z",
        "2025-03-01T08:05:09+0300",
        "2025-03-01T08:05:09+03",
        "2025-02-29T08:05:09Z",
        "2025-13-01T08:05:09Z",
        "2025-03-01T24:00:00Z",
        "2025-03-01T08:60:00Z",
        "2025-03-01T08:05:09ZZ",
        "25-03-01T08:05:09Z",
        "2025-3-01T08:05:09Z",
        "2025-03-01T08:05:09.12a3Z",
        // Numbers, but not ASCII digits.
        "2025-03-01T08:05:09.\xD9\xA3Z",
        "\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA5-03-01T08:05:09Z",
        // Beyond the instants the clock can hold.
        "2300-01-01T00:00:00.000Z",
        "1600-01-01T00:00:00Z",
    };
    for (const char* text : texts)
        EXPECT_EQ(IsoDate::parse(text), std::nullopt) << text;
}

// The clock counts nanoseconds from 1970 and holds only 1677-09-21T00:12:43.145Z
// to 2262-04-11T23:47:16.854Z; beyond, a conversion would wrap to another date.
TEST(IsoDate, DatesBeyondTheClocksRangeAreRefusedOrHeldAtItsEnd)
{
    // The days these instants fall on begin or end outside the clock's range.
    EXPECT_EQ(IsoDate::string(IsoDate::earliest()), "1677-09-21T00:12:45.000Z");
    // The accepted range stops short of the clock's own end: its last second runs from
    // 23:47:15.000 to 23:47:15.999, although the clock reaches 23:47:16.854.
    EXPECT_EQ(IsoDate::string(IsoDate::latest()), "2262-04-11T23:47:15.000Z");
    EXPECT_EQ(IsoDate::string(TimePoint::min(), IsoDate::Fraction::nanoseconds), "1677-09-21T00:12:43.145224192Z");
    EXPECT_EQ(IsoDate::string(TimePoint::max(), IsoDate::Fraction::nanoseconds), "2262-04-11T23:47:16.854775807Z");
    EXPECT_EQ(IsoDate::string(TimePoint::min()), "1677-09-21T00:12:43.145Z");

    struct Case {
        const char* text;
        // What the default mode and parseExact give: nullopt outside the range, the instant itself
        // within it.
        std::optional<TimePoint> refused;
        // What clamping gives: the nearer end for an instant outside the range, the unchanged
        // instant within it.
        TimePoint clamped;
    };
    const TimePoint earliest = IsoDate::earliest();
    const TimePoint latest = IsoDate::latest();
    // In the offset rows, 00:12:45+00:01 is 00:11:45 UTC, a minute before the earliest instant,
    // and 23:47:15-00:01 is 23:48:15 UTC, past the latest. The range must therefore be tested
    // after the offset is applied.
    const Case cases[] = {
        {"0000-01-01T00:00:00Z", std::nullopt, earliest},
        {"1677-09-21T00:00:00Z", std::nullopt, earliest},
        {"1677-09-21T00:12:44.999Z", std::nullopt, earliest},
        {"1677-09-21T00:12:45Z", earliest, earliest},
        {"1677-09-21T00:12:45.5Z", earliest + milliseconds {500}, earliest + milliseconds {500}},
        // An offset can carry a date in range out of it.
        {"1677-09-21T00:12:45+00:01", std::nullopt, earliest},
        {"2262-04-11T23:47:15.999Z", latest + milliseconds {999}, latest + milliseconds {999}},
        {"2262-04-11T23:47:16Z", std::nullopt, latest},
        {"2262-04-11T23:47:15-00:01", std::nullopt, latest},
        {"2262-04-12T00:00:00Z", std::nullopt, latest},
        {"9999-12-31T23:59:59.999Z", std::nullopt, latest},
        {"9999-12-31T23:59:59.999999999-23:59", std::nullopt, latest},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IsoDate::parse(c.text), c.refused) << c.text;
        EXPECT_EQ(IsoDate::parse(c.text, IsoDate::OutOfRange::clamp), c.clamped) << c.text;
        EXPECT_EQ(IsoDate::parseExact(c.text, IsoDate::Zone::utcOrOffset), c.refused) << c.text;
    }
    // A clamped date is still a date: what does not parse stays refused.
    EXPECT_EQ(IsoDate::parse("9999-13-01T00:00:00Z", IsoDate::OutOfRange::clamp), std::nullopt);
    EXPECT_EQ(IsoDate::parse(IsoDate::string(latest), IsoDate::OutOfRange::clamp), latest);
}

TEST(IsoDate, FormatsUtcWithMilliseconds)
{
    EXPECT_EQ(IsoDate::string(utc(2025, 3, 1, 5, 5, 9, 250)), "2025-03-01T05:05:09.250Z");
    EXPECT_EQ(IsoDate::string(utc(2025, 1, 31, 9, 5, 7)), "2025-01-31T09:05:07.000Z");
    EXPECT_EQ(IsoDate::string(utc(1969, 12, 31, 23, 59, 59, 999)), "1969-12-31T23:59:59.999Z");
    // Below a millisecond is cut.
    EXPECT_EQ(IsoDate::string(utc(2025, 3, 1, 5, 5, 9, 250) + microseconds {999}), "2025-03-01T05:05:09.250Z");
    // Before 1970 the count is negative, so cutting has to round down. This instant is half a
    // millisecond before 1970; rounding toward zero would print 1970-01-01T00:00:00.000Z.
    EXPECT_EQ(IsoDate::string(utc(1969, 12, 31, 23, 59, 59, 999) + microseconds {500}), "1969-12-31T23:59:59.999Z");

    const auto instant = utc(2025, 3, 1, 5, 5, 9, 250);
    // The round trip is exact because the instant has nothing finer than a millisecond.
    EXPECT_EQ(IsoDate::parse(IsoDate::string(instant)), instant);
}

TEST(IsoDate, DecodesDateMembers)
{
    const auto record
        = *parseJson(R"({"expiresAt": "2025-03-01T08:05:09Z", "when": "yesterday", "none": null, "count": 3})");
    EXPECT_EQ(IsoDate::decode(record, "expiresAt"), utc(2025, 3, 1, 8, 5, 9));
    EXPECT_EQ(IsoDate::decodeIfPresent(record, "expiresAt"), utc(2025, 3, 1, 8, 5, 9));
    // For an optional member, null counts the same as absent. The required form throws for both,
    // as the table below expects.
    EXPECT_EQ(IsoDate::decodeIfPresent(record, "missing"), std::nullopt);
    EXPECT_EQ(IsoDate::decodeIfPresent(record, "none"), std::nullopt);

    struct Failure {
        const char* key;
        bool ifPresent;
        // A null pointer marks failures whose cause is a missing member or a wrong type; for these
        // the test asks just that the message is not the one for a malformed date.
        const char* problem;
    };
    const Failure failures[] = {
        {"when", false, "Not an ISO-8601 date"},
        {"when", true, "Not an ISO-8601 date"},
        {"missing", false, nullptr},
        {"none", false, nullptr},
        {"count", true, nullptr},
    };
    for (const auto& f : failures) {
        try {
            if (f.ifPresent)
                IsoDate::decodeIfPresent(record, f.key);
            else
                IsoDate::decode(record, f.key);
            ADD_FAILURE() << f.key << " decoded";
        } catch (const JsonDecodeError& error) {
            // The error has to name the member that failed, whichever of the two readers threw it.
            EXPECT_EQ(error.path(), f.key);
            if (f.problem) {
                EXPECT_EQ(error.problem(), f.problem);
            } else {
                EXPECT_NE(error.problem(), "Not an ISO-8601 date") << f.key;
            }
        }
    }
}

TEST(IsoDate, KeepsNanosecondsInUtcForStoredPreferences)
{
    // The first ten digits are whole seconds, 09:30:00 UTC on 1 May 2024, and the other nine are
    // the fraction.
    const TimePoint date(std::chrono::nanoseconds(1714555800123456789));
    EXPECT_EQ(IsoDate::string(date, IsoDate::Fraction::nanoseconds), "2024-05-01T09:30:00.123456789Z");
    // One nanosecond before 1970 belongs to the previous day, with a fraction counted up from its
    // last second, not down from zero.
    EXPECT_EQ(IsoDate::string(TimePoint(std::chrono::nanoseconds(-1)), IsoDate::Fraction::nanoseconds),
        "1969-12-31T23:59:59.999999999Z");

    EXPECT_EQ(IsoDate::parseExact("2024-05-01T09:30:00Z", IsoDate::Zone::utcOnly), fromUnixMilliseconds(1714555800000));
    EXPECT_EQ(
        IsoDate::parseExact("2024-05-01T09:30:00.5Z", IsoDate::Zone::utcOnly), fromUnixMilliseconds(1714555800500));
    EXPECT_EQ(IsoDate::parseExact("2024-02-29T00:00:00Z", IsoDate::Zone::utcOnly), fromUnixMilliseconds(1709164800000));
    // With utcOnly even "+00:00" is refused, since the zone has to be written as Z. A tenth
    // fraction digit is too many, and "+024" fills four places but is not four digits.
    for (const std::string_view bad : {"2024-05-01T09:30:00", "2024-05-01T09:30:00+00:00", "2024-05-01 09:30:00Z",
             "2023-02-29T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T09:60:00Z", "2024-05-01T09:30:00.Z",
             "2024-05-01T09:30:00.1234567890Z", "2024-5-01T09:30:00Z", "2300-01-01T00:00:00Z", "+024-05-01T09:30:00Z"})
        EXPECT_EQ(IsoDate::parseExact(bad, IsoDate::Zone::utcOnly), std::nullopt) << bad;
}

} // namespace
} // namespace zorvi
