#include "StandIns/SilentMicTest.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// Each sample equals its index, so the last value of a slice shows where it was cut.
std::vector<std::int16_t> ramp(std::size_t count)
{
    std::vector<std::int16_t> samples(count);
    for (std::size_t index = 0; index < count; ++index)
        samples[index] = static_cast<std::int16_t>(index);
    return samples;
}

TEST(SilentMicTest, ARefusingTestKeepsNoReceiver)
{
    SilentMicTest test(MicTestOpening::refuses);
    int calls = 0;
    EXPECT_FALSE(test.open("usb", [&](const auto&) { ++calls; }));
    test.feed(ramp(4000));
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(test.isOpen());
}

TEST(SilentMicTest, FeedsInSlicesOfAHundredMillisecondsInOrder)
{
    SilentMicTest test(MicTestOpening::opens);
    std::vector<std::vector<std::int16_t>> slices;
    ASSERT_TRUE(test.open("any", [&](const auto& slice) { slices.push_back(slice); }));
    const auto samples = ramp(4000);
    test.feed(samples);
    // 4000 samples give 1600, 1600 and a short last slice of 800, which is not padded.
    ASSERT_EQ(slices.size(), 3U);
    EXPECT_EQ(slices[0].size(), 1600U);
    EXPECT_EQ(slices[1].size(), 1600U);
    EXPECT_EQ(slices[2].size(), 800U);
    EXPECT_EQ(slices[2].back(), 3999);
    test.feed({});
    EXPECT_EQ(slices.size(), 3U);
}

TEST(SilentMicTest, AReceiverThatClosesStopsTheFeedAfterItsSlice)
{
    SilentMicTest test(MicTestOpening::opens);
    int slices = 0;
    // The receiver owns state that closing destroys; feeding must not call into it afterwards.
    auto counter = std::make_shared<int>(0);
    ASSERT_TRUE(test.open("any", [&, counter](const auto&) {
        ++*counter;
        slices = *counter;
        test.close();
    }));
    test.feed(ramp(4000));
    // Without the stop the same 4000 samples would give a count of 3.
    EXPECT_EQ(slices, 1);
    EXPECT_FALSE(test.isOpen());
}

} // namespace
} // namespace zorvi
