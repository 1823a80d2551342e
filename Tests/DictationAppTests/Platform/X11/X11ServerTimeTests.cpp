/*
 * Checks that 32-bit X server times become stamps that go on past each wrap, while late events
 * keep their place before it.
 */
#include "Platform/X11/X11ServerTime.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using std::chrono::milliseconds;

TEST(X11ServerTime, StampsKeepRisingWhenTheServersMillisecondsWrap)
{
    X11ServerTime time;
    // The largest 32-bit value, so one wrap adds last + 1, or 4294967296 ms.
    constexpr unsigned long last = 0xFFFF'FFFFUL;
    EXPECT_EQ(time.stamp(last - 300), milliseconds(last - 300));
    EXPECT_EQ(time.stamp(last - 320), milliseconds(last - 320)) << "a little earlier is no wrap";
    EXPECT_EQ(time.stamp(399), milliseconds(last + 1 + 399)) << "a press 0.3 s before the wrap, released 0.4 s after";
    EXPECT_EQ(time.stamp(last - 10), milliseconds(last - 10)) << "an event from before the wrap, read late";
    EXPECT_EQ(time.stamp(500), milliseconds(last + 1 + 500));
    // Climbs in steps of less than half the range, so neither reads as a late event from before
    // the wrap.
    EXPECT_EQ(time.stamp(0x8000'0000UL), milliseconds(last + 1 + 0x8000'0000UL));
    EXPECT_EQ(time.stamp(0xF000'0000UL), milliseconds(last + 1 + 0xF000'0000UL));
    EXPECT_EQ(time.stamp(0x10), milliseconds(2 * (last + 1) + 0x10)) << "a second wrap";
}

} // namespace
} // namespace zorvi
