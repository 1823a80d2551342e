/*
 * Checks how a microphone level becomes a number of lit bars out of 24, with negative, oversized
 * and NaN levels kept within the meter.
 */
#include "Onboarding/MicStepMeter.h"

#include <gtest/gtest.h>

#include <limits>

namespace zorvi {
namespace {

TEST(MicStepMeterTest, LevelsLightBarsRoundingHalvesUpAndNeverBeyondTheMeter)
{
    struct Case {
        double level;
        int lit;
    };
    // Times 24, 0.8 is 19.2 and lights 19, 0.82 is 19.68 and lights 20, and 1/48 is exactly 0.5
    // and lights one.
    const Case cases[] = {
        {0.5, 12},
        {0.8, 19},
        {0.82, 20},
        {1.0 / 48, 1},
        {1.7, 24},
        {-0.1, 0},
        {0, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MicStepMeter::litBars(c.level), c.lit) << c.level;
}

} // namespace
} // namespace zorvi
