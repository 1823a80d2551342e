/*
 * Pins the arithmetic of a wrapping row layout, where the first number of a FlowRows is the gap
 * within a row and the second the gap between rows. Frames start at the origin; place shifts them
 * into a bounds rectangle and can lay rows from the right.
 */
#include "Support/FlowRows.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Direction = FlowRows::Direction;

TEST(FlowRows, WrapsWhenTheNextItemWouldPassTheWidth)
{
    const FlowRows flow {7, 6};
    const std::vector<Size> items {{40, 20}, {40, 24}, {30, 20}};
    // 47 + 40 = 87 fits; 94 + 30 passes 100, so the third opens a row 6 below the taller item.
    EXPECT_EQ(flow.frames(100, items), (std::vector<Rect> {{0, 0, 40, 20}, {47, 0, 40, 24}, {0, 30, 30, 20}}));
    EXPECT_EQ(flow.sizeThatFits(100, items), (Size {100, 50})) << "a proposed width is taken whole";
    // On one row the width is 40 + 7 + 40 + 7 + 30 = 124 and the height that of the tallest item.
    EXPECT_EQ(flow.sizeThatFits(std::nullopt, items), (Size {124, 24})) << "unlimited: one row, gaps between only";
}

TEST(FlowRows, AnExactFitStaysAndOnePointMoreWraps)
{
    const FlowRows flow {10, 4};
    const std::vector<Size> items {{50, 10}, {40, 10}};
    // 50 + 10 + 40 is exactly 100. At 99 the second item wraps, giving 10 + 4 + 10 = 24.
    EXPECT_EQ(flow.sizeThatFits(100, items).height, 10);
    EXPECT_EQ(flow.sizeThatFits(99, items).height, 24);
}

TEST(FlowRows, AnItemWiderThanTheRowStandsAloneUnshrunk)
{
    const FlowRows flow {4, 2};
    EXPECT_EQ(flow.frames(50, {{120, 20}, {10, 20}}), (std::vector<Rect> {{0, 0, 120, 20}, {0, 22, 10, 20}}));
}

TEST(FlowRows, NoItemsMeasureNothingBeyondTheProposedWidth)
{
    const FlowRows flow {4, 2};
    EXPECT_EQ(flow.sizeThatFits(80, {}), (Size {80, 0}));
    EXPECT_EQ(flow.sizeThatFits(std::nullopt, {}), (Size {0, 0}));
    EXPECT_TRUE(flow.place({0, 0, 80, 10}, {}, Direction::rightToLeft).empty());
}

TEST(FlowRows, RightToLeftRowsHugTheRightEdge)
{
    const FlowRows flow {5, 3};
    const std::vector<Size> items {{30, 10}, {20, 12}, {50, 10}};
    const Rect bounds {10, 100, 100, 40};
    EXPECT_EQ(flow.place(bounds, items, Direction::leftToRight),
        (std::vector<Rect> {{10, 100, 30, 10}, {45, 100, 20, 12}, {10, 115, 50, 10}}));
    // The right edge is 10 + 100 = 110, so the first item starts at 80, the second at 80 - 5 - 20
    // = 55 and the wrapped one at 60.
    EXPECT_EQ(flow.place(bounds, items, Direction::rightToLeft),
        (std::vector<Rect> {{80, 100, 30, 10}, {55, 100, 20, 12}, {60, 115, 50, 10}}));
}

} // namespace
} // namespace zorvi
