#include "Insights/CivilDay.h"
#include "Support/IsoDate.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TimePoint civilMoment(std::string_view iso)
{
    return IsoDate::parse(iso).value();
}

TEST(CivilDay, TheDayOfAnInstantFollowsTheZoneAcrossMidnightAndClockChanges)
{
    EXPECT_EQ(CivilDay::of(civilMoment("2025-05-14T22:30:00Z"), "UTC"), "2025-05-14");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-05-14T22:30:00Z"), "Europe/Moscow"), "2025-05-15");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-05-14T22:30:00Z"), "America/Los_Angeles"), "2025-05-14");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-05-14T22:30:00Z"), "Not/AZone"), "2025-05-14");
    // Berlin moves to summer time at 01:00 UTC on 30 March 2025 and back at 01:00 UTC on 26 October.
    EXPECT_EQ(CivilDay::of(civilMoment("2025-03-29T22:59:59Z"), "Europe/Berlin"), "2025-03-29");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-03-29T23:00:00Z"), "Europe/Berlin"), "2025-03-30");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-03-30T21:59:59Z"), "Europe/Berlin"), "2025-03-30");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-03-30T22:00:00Z"), "Europe/Berlin"), "2025-03-31");
    EXPECT_EQ(CivilDay::of(civilMoment("2025-10-26T22:59:59Z"), "Europe/Berlin"), "2025-10-26");
    EXPECT_EQ(CivilDay::of(civilMoment("2024-12-31T21:00:00Z"), "Asia/Riyadh"), "2025-01-01");
}

TEST(CivilDay, ArithmeticCarriesOverMonthsYearsAndLeapDays)
{
    EXPECT_EQ(CivilDay::add("2024-12-31", 1), "2025-01-01");
    EXPECT_EQ(CivilDay::add("2024-03-01", -1), "2024-02-29");
    EXPECT_EQ(CivilDay::add("2023-03-01", -1), "2023-02-28");
    EXPECT_EQ(CivilDay::add("2025-05-14", -365), "2024-05-14");
    EXPECT_EQ(CivilDay::weekday("2025-05-18"), 0);
    EXPECT_EQ(CivilDay::weekday("2025-05-24"), 6);
    EXPECT_EQ(CivilDay::weekday("1970-01-01"), 4);
    // Out-of-range months and days carry, as a lenient calendar reads them.
    EXPECT_EQ(CivilDay::add("2024-02-30", 0), "2024-03-01");
    EXPECT_EQ(CivilDay::add("2024-13-01", 0), "2025-01-01");
    EXPECT_EQ(CivilDay::add("2024--05-06", 0), "2024-05-06");
    EXPECT_EQ(CivilDay::date("2024-05-06"), civilMoment("2024-05-06T00:00:00Z"));
}

// Texts that name no day once all read as 1 January 1970, so a bad day from the
// service put its words in 1970; now they name nothing and callers leave them out.
TEST(CivilDay, ATextThatNamesNoDayGivesNothingRatherThanNineteenSeventy)
{
    for (const char* text : {"", "2024-05", "2024-05-06-07", "garbage", "2024-x5-06", "99999999999999999999-01-01",
             "999999-01-01", "1600-01-01"}) {
        EXPECT_EQ(CivilDay::date(text), std::nullopt) << text;
        EXPECT_EQ(CivilDay::add(text, 0), std::nullopt) << text;
        EXPECT_EQ(CivilDay::weekday(text), std::nullopt) << text;
        EXPECT_FALSE(CivilDay::isDay(text)) << text;
    }
    EXPECT_EQ(CivilDay::add("2262-04-10", 10), std::nullopt) << "beyond what the clock holds";
}

TEST(CivilDay, OnlyTheWrittenFormIsADay)
{
    EXPECT_TRUE(CivilDay::isDay("2025-05-14"));
    EXPECT_FALSE(CivilDay::isDay("2025-5-14"));
    EXPECT_FALSE(CivilDay::isDay("2025-02-30"));
    EXPECT_FALSE(CivilDay::isDay("2024--05-06"));
    EXPECT_FALSE(CivilDay::isDay("+2025-05-14"));
    EXPECT_EQ(CivilDay::text(*CivilDay::number("2025-05-14")), "2025-05-14");
}

} // namespace
} // namespace zorvi
