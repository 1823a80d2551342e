/*
 * Checks the figures computed from raw metrics log lines: the total word count, today's and the
 * week's numbers, the minutes saved and the month's audio. The total reads a line's source,
 * outcome and words and does not need a timestamp, whereas the daily and monthly figures place
 * each line in a local calendar day, so they depend on the zone in HistoryCalendar. Most inputs
 * come from metricLine; raw JSON covers damaged or unusual lines. Lines that must not count carry
 * large or distinctive numbers, so one that slips in shows in the result.
 */
#include "History/HistoryCalendar.h"
#include "Insights/HomeStats.h"
#include "Ports/AppMetric.h"
#include "Support/IsoDate.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TimePoint homeMoment(std::string_view iso)
{
    return IsoDate::parse(iso).value();
}

// A line as the metrics log writes it.
std::string metricLine(std::string_view ts, std::optional<std::int64_t> words, std::optional<std::int64_t> audioMs = {},
    std::string outcome = "inserted")
{
    AppMetric metric;
    metric.id = "d";
    metric.outcome = std::move(outcome);
    metric.words = words;
    metric.audioMs = audioMs;
    return metric.jsonLine(homeMoment(ts));
}

TEST(HomeStats, TotalWordsCountsOnlyDeliveredDictationsOfTheApp)
{
    EXPECT_EQ(HomeStats::totalWords({}), 0);
    // Only the first three lines count: 12 + 3 + 4 = 19. A count written as 4.0 is whole and
    // accepted, while 2.5 and 1e300 are not. Keys inside a nested object are not taken for the
    // line's own.
    EXPECT_EQ(HomeStats::totalWords({
                  R"({"source":"app","outcome":"inserted","words":12,"ts":"2025-05-14T09:30:12.345Z"})",
                  R"({"source":"app","outcome":"copied","words":3,"ts":"2025-05-14T09:30:12Z"})",
                  R"({"source":"app","outcome":"copied","words":4.0})",
                  R"({"source":"app","outcome":"cancelled","words":100})",
                  R"({"source":"app","outcome":"error","words":100})",
                  R"({"source":"web","outcome":"inserted","words":100})",
                  R"({"outcome":"inserted","words":100})",
                  R"({"source":"app","outcome":"inserted","words":null})",
                  R"({"source":"app","outcome":"inserted","words":"7"})",
                  R"({"source":"app","outcome":"inserted","words":2.5})",
                  R"({"source":"app","outcome":"inserted","words":1e300})",
                  R"([{"source":"app","outcome":"inserted","words":100}])",
                  R"({"source":"app","outcome":"inserted","words":100)",
                  R"({"source":"app","outcome":"inserted","words":100} trailing)",
                  R"({"source":["app"],"outcome":"inserted","words":100})",
                  R"({"source":"app","outcome":"inserted","nested":{"source":"web","words":100}})",
                  R"({"source":"web","source":"app","outcome":"inserted","words":100,"words":{"n":1}})",
              }),
        19)
        << "a repeated key keeps its last value, as in a parsed document";
    EXPECT_EQ(HomeStats::totalWords(
                  {metricLine("2025-05-14T09:30:12.345Z", INT64_MAX), metricLine("2025-05-14T09:30:12.345Z", 5)}),
        INT64_MAX)
        << "a damaged count stops the total instead of wrapping it";
}

TEST(HomeStats, TodayAndTheWeekFollowTheLocalCalendar)
{
    // New York: 23:30 local on the 13th is already the 14th in UTC.
    const HistoryCalendar newYork {"America/New_York"};
    const TimePoint now = homeMoment("2025-05-14T16:00:00Z"); // noon, Wednesday the 14th
    // The two raw lines at the end would each add 1000 words if counted. One has no timestamp and
    // the other has one without milliseconds, and neither reaches the daily figures, although
    // totalWords accepts both forms.
    const HomeStats stats = HomeStats::compute(
        {
            metricLine("2025-05-14T13:00:00.000Z", 100, 60000),
            metricLine("2025-05-14T14:00:00.000Z", 300, 60000, "copied"),
            metricLine("2025-05-14T15:00:00.000Z", 50, 0, "cancelled"),
            metricLine("2025-05-14T03:30:00.000Z", 20), // 23:30 on the 13th
            metricLine("2025-05-08T12:00:00.000Z", 7), // six days ago
            metricLine("2025-05-07T12:00:00.000Z", 1000), // seven days ago
            metricLine("2025-05-15T12:00:00.000Z", 1000), // tomorrow
            metricLine("2025-05-14T13:00:00.000Z", std::nullopt, std::nullopt),
            R"({"source":"app","outcome":"inserted","words":1000,"ts":"2025-05-14T13:00:00Z"})",
            R"({"source":"app","outcome":"inserted","words":1000})",
        },
        now, newYork);
    EXPECT_EQ(stats.dictationsToday, 3) << "a line without words is a dictation of no words";
    EXPECT_EQ(stats.wordsToday, 400);
    EXPECT_EQ(stats.minutesSavedToday, 8) << "400 words at 40 a minute, less 2 minutes of speech";
    // Slot 0 is six days ago and slot 6 is today. The 20 words from 03:30 UTC on the 14th fall in
    // slot 5, because in New York that was still the 13th.
    EXPECT_EQ(stats.week, (std::array<std::int64_t, 7> {7, 0, 0, 0, 0, 20, 400}));
    EXPECT_EQ(stats.weekTotal(), 427);

    EXPECT_EQ(HomeStats::compute({}, now, newYork), HomeStats::empty);
    EXPECT_EQ(HomeStats::empty.week, (std::array<std::int64_t, 7> {}));
}

TEST(HomeStats, DaysAcrossClockChangesKeepTheirLength)
{
    struct Case {
        const char* zone;
        const char* now;
        const char* lastOfYesterday;
        const char* firstOfToday;
        const char* sixDaysAgo;
    };
    // Day starts must come from the calendar, not from steps of 24 hours. In Berlin today starts
    // at 23:00 UTC on the 26th; going back 144 hours gives 23:00 on the 20th, an hour after that
    // day's real start at 22:00, and the line placed there would be lost.
    const Case cases[] = {
        // New York springs forward on 9 March 2025: that day has 23 hours.
        {"America/New_York", "2025-03-10T16:00:00Z", "2025-03-10T03:59:59.999Z", "2025-03-10T04:00:00.000Z",
            "2025-03-04T05:00:00.000Z"},
        // Berlin falls back on 26 October 2025: that day has 25 hours.
        {"Europe/Berlin", "2025-10-27T11:00:00Z", "2025-10-26T22:59:59.999Z", "2025-10-26T23:00:00.000Z",
            "2025-10-20T22:00:00.000Z"},
        // Santiago skips its midnight on 8 September 2024: the day begins at 01:00.
        {"America/Santiago", "2024-09-08T15:00:00Z", "2024-09-08T03:59:59.999Z", "2024-09-08T04:00:00.000Z",
            "2024-09-02T04:00:00.000Z"},
        // Havana repeats its first hour on 3 November 2024: the day begins at the first midnight.
        {"America/Havana", "2024-11-03T18:00:00Z", "2024-11-03T03:59:59.999Z", "2024-11-03T04:00:00.000Z",
            "2024-10-28T04:00:00.000Z"},
    };
    for (const Case& test : cases) {
        // Different word counts at each boundary show which line went astray if a slot is wrong.
        const HomeStats stats = HomeStats::compute(
            {metricLine(test.lastOfYesterday, 2), metricLine(test.firstOfToday, 3), metricLine(test.sixDaysAgo, 5)},
            homeMoment(test.now), HistoryCalendar {test.zone});
        EXPECT_EQ(stats.week, (std::array<std::int64_t, 7> {5, 0, 0, 0, 0, 2, 3})) << test.zone;
    }
}

TEST(HomeStats, MinutesSavedAgainstTypingRoundHalfAwayFromZeroAndNeverGoBelowZero)
{
    EXPECT_EQ(HomeStats::minutesSaved(40, 0), 1);
    // Words are taken at 40 a minute and speech is subtracted: 100 / 40 - 1 = 1.5.
    EXPECT_EQ(HomeStats::minutesSaved(100, 60000), 2) << "1.5 rounds up";
    EXPECT_EQ(HomeStats::minutesSaved(20, 0), 1) << "0.5 rounds up";
    EXPECT_EQ(HomeStats::minutesSaved(10, 60000), 0);
    EXPECT_EQ(HomeStats::minutesSaved(0, 0), 0);
    // The exact result is about 230738023788650308. Doubles of this size lie 32 apart, and
    // rounding after the division and again after the subtraction gives the value here, so
    // reordering the arithmetic can change it.
    EXPECT_EQ(HomeStats::minutesSaved(INT64_MAX, INT64_MIN), 230738023788650336);
}

TEST(HomeStats, MonthAudioCountsTheLocalCalendarMonth)
{
    const HistoryCalendar riyadh {"Asia/Riyadh"}; // three hours east of UTC
    const TimePoint firstOfJune = homeMoment("2025-06-01T06:00:00Z");
    // Each length is a different power of two, so the sum tells which lines were counted: 6000 can
    // only be 2000 + 4000. The error line and the one without milliseconds are left out.
    const std::vector<std::string> lines {
        metricLine("2025-05-31T20:59:59.000Z", 10, 1000), // 23:59 on 31 May
        metricLine("2025-05-31T21:00:00.000Z", 10, 2000), // 00:00 on 1 June
        metricLine("2025-06-30T20:59:00.000Z", 10, 4000), // 23:59 on 30 June
        metricLine("2025-06-30T21:00:00.000Z", 10, 8000), // 1 July
        metricLine("2025-06-10T10:00:00.000Z", 10, 16000, "error"),
        R"({"source":"app","outcome":"inserted","audioMs":32000,"ts":"2025-06-10T10:00:00Z"})",
    };
    EXPECT_EQ(HomeStats::monthAudioMs(lines, firstOfJune, riyadh), 6000);
    EXPECT_EQ(HomeStats::monthAudioMs({}, firstOfJune, riyadh), 0);
}

} // namespace
} // namespace zorvi
