/*
 * Checks the typing baseline, a mean and a spread in words a minute, and the ranking made from it.
 * The application's own file is refused as a whole if any part is unusable, whereas a baseline
 * built directly can hold bad numbers, so the ranking checks them again. A speed is placed on a
 * normal curve, and the share of typists above it is the result, held between 0.1 and 99.
 */
#include "Insights/TypingSpeeds.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

namespace zorvi {
namespace {

TEST(TypingSpeeds, TheApplicationsBaselineNeedsASourceAndAPositiveMeanAndSpread)
{
    EXPECT_EQ(TypingSpeeds::parse(R"({"source": "survey", "meanWpm": 40, "sdWpm": 12.5})"),
        (TypingSpeeds {"survey", 40, 12.5}));
    EXPECT_EQ(TypingSpeeds::parse(R"({"source": "\n", "meanWpm": 40, "sdWpm": 12})"), (TypingSpeeds {"\n", 40, 12}))
        << "a line break is not blank";
    // A no-break space counts as blank in the source. 1e999 does not fit a double, and a mean in
    // quotes is not converted.
    for (const char* refused : {
             R"({"source": " \t\u00a0", "meanWpm": 40, "sdWpm": 12})",
             R"({"source": "survey", "meanWpm": 40, "sdWpm": 0})",
             R"({"source": "survey", "meanWpm": 40, "sdWpm": -12})",
             R"({"source": "survey", "meanWpm": 0, "sdWpm": 12})",
             R"({"source": "survey", "meanWpm": 40, "sdWpm": 1e999})",
             R"({"source": "survey", "meanWpm": 40})",
             R"({"source": "survey", "meanWpm": "40", "sdWpm": 12})",
             R"([])",
             "not json",
         })
        EXPECT_EQ(TypingSpeeds::parse(refused), std::nullopt) << refused;
    // No path and a path to no file both give nothing instead of throwing.
    EXPECT_EQ(TypingSpeeds::load(std::nullopt), std::nullopt);
    EXPECT_EQ(TypingSpeeds::load(std::filesystem::path("/nonexistent/typing-speeds.json")), std::nullopt);
    EXPECT_TRUE(TypingSpeeds::load(std::filesystem::path(ZORVI_RESOURCES_DIR) / "typing-speeds.json").has_value())
        << "the bundled baseline parses";
}

TEST(TypingSpeeds, PlacesASpeedAmongTypists)
{
    const TypingSpeeds baseline {"survey", 40, 12};
    // The curve is an approximation and is slightly off one half at zero. The next value follows
    // from it: 100 × (1 − 0.5000000005) = 49.99999995.
    EXPECT_DOUBLE_EQ(TypingSpeeds::normalCDF(0), 0.5000000005);
    EXPECT_DOUBLE_EQ(*baseline.topPercent(40), 49.99999995);
    // 64 and 16 lie 2 deviations of 12 above and below the mean of 40, so the two shares add up to
    // 100.
    EXPECT_NEAR(*baseline.topPercent(64), 2.275, 0.001);
    EXPECT_NEAR(*baseline.topPercent(16), 97.725, 0.001);
    // 100 is 5 deviations above the mean; the share is far below 0.1 and is raised to it.
    EXPECT_EQ(baseline.topPercent(100), 0.1);
    EXPECT_EQ(baseline.topPercent(1000), 0.1);
    // 1 is 3.25 deviations below, a share of about 99.9 that is brought down to 99.
    EXPECT_EQ(baseline.topPercent(1), 99);
}

// Taken as it came, a negative spread turned the ranking upside down (64 words
// a minute read "Top 97.7%") and a zero spread gave 0.1 or 99; such a baseline
// now ranks nobody, as when there is none.
TEST(TypingSpeeds, ASpreadThatIsNotAFinitePositiveNumberIsNoBaseline)
{
    // Comparisons with NaN are false, so a test for zero or less would let it through; infinity
    // passes a plain test for more than zero.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    for (const TypingSpeeds& baseline :
        {TypingSpeeds {"service", 40, -12}, TypingSpeeds {"service", 40, 0}, TypingSpeeds {"service", 40, nan},
            TypingSpeeds {"service", 40, infinity}, TypingSpeeds {"service", nan, 12}}) {
        EXPECT_FALSE(baseline.isUsable()) << baseline.sdWpm;
        // One speed on each side of the mean, so neither limit can appear in place of an absent
        // result.
        EXPECT_EQ(baseline.topPercent(64), std::nullopt) << baseline.sdWpm;
        EXPECT_EQ(baseline.topPercent(16), std::nullopt) << baseline.sdWpm;
    }
}

} // namespace
} // namespace zorvi
