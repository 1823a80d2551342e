/*
 * Pins the timer's minutes:seconds text: fractions are cut off, minutes run past 59 without
 * turning into hours, and negative or NaN input shows zero.
 */
#include "IndicatorModel/IndicatorTimerText.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace zorvi {
namespace {

TEST(IndicatorTimerText, ShowsWholeMinutesAndSeconds)
{
    // Infinity is held at 2147483647 seconds: 35791394 whole minutes leave 7 seconds over.
    const struct {
        double elapsed;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {0.9, "0:00"},
        {59, "0:59"},
        {60, "1:00"},
        {3599, "59:59"},
        {3600, "60:00"},
        {-5, "0:00"},
        {std::nan(""), "0:00"},
        {std::numeric_limits<double>::infinity(), "35791394:07"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(IndicatorTimerText::text(row.elapsed), row.text) << row.elapsed;
}

} // namespace
} // namespace zorvi
