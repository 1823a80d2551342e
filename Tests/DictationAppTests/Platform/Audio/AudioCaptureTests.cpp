/*
 * Checks the level computed from float samples: silence and empty input give 0, and loud input
 * stops at 1.
 */
#include "Platform/Audio/AudioCapture.h"

#include <gtest/gtest.h>
#include <vector>

namespace zorvi::app {
namespace {

TEST(AudioCaptureLevel, FollowsTheFourthRootOfThePowerAndStopsAtOne)
{
    struct Case {
        std::vector<float> samples;
        float level;
    };
    // Samples of 0.01 have a mean power of 0.0001, whose fourth root is 0.1; the expected 0.22 is
    // 2.2 times that.
    const std::vector<Case> cases {
        {std::vector<float>(1024, 0.0F), 0.0F},
        {{1, -1, 1, -1, 1, -1}, 1.0F},
        {std::vector<float>(512, 0.01F), 0.22F},
        {{}, 0.0F},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.samples.size());
        EXPECT_NEAR(AudioCapture::level(c.samples.data(), c.samples.size(), 1), c.level, 1e-5);
    }
}

TEST(AudioCaptureLevel, ReadsOnlyTheFirstChannelOfInterleavedFrames)
{
    // Left silent, right at full scale.
    const std::vector<float> stereo {0, 1, 0, -1, 0, 1, 0, -1};
    // The count is in frames: 4 frames of 2 channels are the 8 floats.
    EXPECT_EQ(AudioCapture::level(stereo.data(), 4, 2), 0.0F);
    EXPECT_EQ(AudioCapture::level(stereo.data() + 1, 4, 2), 1.0F);
}

} // namespace
} // namespace zorvi::app
