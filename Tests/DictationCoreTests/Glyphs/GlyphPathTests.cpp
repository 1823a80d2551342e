/*
 * Builds glyph paths through moves, lines, arcs, rectangles and ellipses, then checks the segments
 * recorded and where the pen ends up. Curves are judged by sampling: the middle of each cubic must
 * lie one radius from the expected centre, and each curve starts where the segment before it
 * ended. The last test feeds in values that are infinite, not a number or too large once
 * subtracted, and expects an unchanged path.
 */
#include "Glyphs/GlyphPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace zorvi {
namespace {

double glyphDistance(Point a, Point b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// Evaluates the cubic at t = 1/2, where the four points weigh 1/8, 3/8, 3/8 and 1/8. A cubic only
// approximates a circle, hence the looser 1e-3 tolerance wherever this point is measured.
Point glyphCurveMiddle(Point from, const GlyphCurve& curve)
{
    return {(from.x + 3 * curve.control1.x + 3 * curve.control2.x + curve.to.x) / 8,
        (from.y + 3 * curve.control1.y + 3 * curve.control2.y + curve.to.y) / 8};
}

TEST(GlyphPath, RoundsACornerWithATangentArc)
{
    // A rounded corner of the clipboard glyph: the arc starts where the pen is.
    GlyphPath corner;
    corner.moveTo({7.5, 6});
    corner.lineTo({6, 6});
    corner.tangentArcTo({4.5, 6}, {4.5, 7.5}, 1.5);
    // The tangent length is 1.5 / tan(45°) = 1.5, so the arc starts at {6, 6}, on the pen, and no
    // empty line is added before the curve.
    ASSERT_EQ(corner.segments().size(), 3u);
    const auto& quarter = std::get<GlyphCurve>(corner.segments()[2]);
    EXPECT_EQ(quarter.to, (Point {4.5, 7.5}));
    EXPECT_NEAR(glyphDistance(glyphCurveMiddle({6, 6}, quarter), {6, 7.5}), 1.5, 1e-3);
    // Tangent to both legs: it leaves along the first and arrives along the second.
    EXPECT_NEAR(quarter.control1.y, 6, 1e-12);
    EXPECT_NEAR(quarter.control2.x, 4.5, 1e-12);
    EXPECT_EQ(corner.currentPoint(), (Point {4.5, 7.5}));

    // At a 60° corner the arc starts r / tan(30°) before the corner, after a straight line.
    GlyphPath sharp;
    sharp.moveTo({0, 0});
    const Point apex {10, 0};
    const Point next {10 - 10 * std::cos(std::numbers::pi / 3), 10 * std::sin(std::numbers::pi / 3)};
    sharp.tangentArcTo(apex, next, 2);
    // The pen turns through 120°: two curves of at most a quarter turn each.
    ASSERT_EQ(sharp.segments().size(), 4u);
    // About 3.464, which puts the end of the straight line near x = 6.536.
    const double leg = 2 / std::tan(std::numbers::pi / 6);
    const auto& line = std::get<GlyphLine>(sharp.segments()[1]);
    EXPECT_NEAR(line.to.x, 10 - leg, 1e-9);
    EXPECT_NEAR(line.to.y, 0, 1e-9);
    const Point centre {10 - leg, 2};
    Point from = line.to;
    for (std::size_t index = 2; index < 4; ++index) {
        const auto& arc = std::get<GlyphCurve>(sharp.segments()[index]);
        EXPECT_NEAR(glyphDistance(glyphCurveMiddle(from, arc), centre), 2, 1e-3);
        from = arc.to;
    }
    // Both tangent points lie equally far from the corner, so the arc ends as far from the apex as
    // it began.
    EXPECT_NEAR(glyphDistance(from, apex), leg, 1e-9);
    EXPECT_NEAR(glyphDistance(from, centre), 2, 1e-9);
}

TEST(GlyphPath, DrawsAStraightLineWhereNoCornerCanBeRounded)
{
    const auto after = [](Point from, Point corner, Point next, double radius) {
        GlyphPath path;
        path.moveTo(from);
        path.tangentArcTo(corner, next, radius);
        return path.segments();
    };
    const std::vector<GlyphSegment> line {GlyphMove {{0, 0}}, GlyphLine {{5, 0}}};
    EXPECT_EQ(after({0, 0}, {5, 0}, {9, 0}, 1), line); // collinear
    EXPECT_EQ(after({0, 0}, {5, 0}, {5, 0}, 1), line); // next equals the corner
    EXPECT_EQ(after({0, 0}, {5, 0}, {5, 5}, 0), line); // no radius
    // With the pen already on the corner there is no incoming direction, yet a line of zero length
    // is still recorded.
    EXPECT_EQ(after({5, 0}, {5, 0}, {5, 5}, 1), (std::vector<GlyphSegment> {GlyphMove {{5, 0}}, GlyphLine {{5, 0}}}));
}

TEST(GlyphPath, AddsClosedRectanglesAndEllipses)
{
    GlyphPath rect;
    rect.addRect(4, 6.5, 16, 11);
    EXPECT_EQ(rect.segments(),
        (std::vector<GlyphSegment> {GlyphMove {{4, 6.5}}, GlyphLine {{20, 6.5}}, GlyphLine {{20, 17.5}},
            GlyphLine {{4, 17.5}}, GlyphClose {}}));
    EXPECT_EQ(rect.currentPoint(), (Point {4, 6.5}));

    GlyphPath ellipse;
    // The box 3..21 gives centre {12, 12} and radius 9. The path holds a move to the rightmost
    // point, four quarter curves and a close.
    ellipse.addEllipse(3, 3, 18, 18);
    ASSERT_EQ(ellipse.segments().size(), 6u);
    Point from = std::get<GlyphMove>(ellipse.segments()[0]).to;
    EXPECT_EQ(from, (Point {21, 12}));
    for (std::size_t index = 1; index <= 4; ++index) {
        const auto& curve = std::get<GlyphCurve>(ellipse.segments()[index]);
        EXPECT_NEAR(glyphDistance(glyphCurveMiddle(from, curve), {12, 12}), 9, 1e-3);
        from = curve.to;
    }
    EXPECT_TRUE(std::holds_alternative<GlyphClose>(ellipse.segments()[5]));
}

TEST(GlyphPath, RefusesPointsThatAreNotFinite)
{
    const double infinity = std::numeric_limits<double>::infinity();
    GlyphPath path;
    EXPECT_TRUE(path.moveTo({1.7e308, 0}));
    EXPECT_FALSE(path.lineTo({infinity, 0}));
    EXPECT_FALSE(path.moveTo({0, std::nan("")}));
    // The centre of this arc lies beyond the largest number.
    EXPECT_FALSE(path.arcTo(1, false, true, {1.7e308, 1}));
    // Both ends are finite, but the distance between them, 3.4e308, overflows a double.
    EXPECT_FALSE(path.tangentArcTo({-1.7e308, 0}, {0, 5}, 1));
    EXPECT_FALSE(path.addRect(0, 0, infinity, 1));
    EXPECT_EQ(path.segments(), (std::vector<GlyphSegment> {GlyphMove {{1.7e308, 0}}}));
    EXPECT_EQ(path.currentPoint(), (Point {1.7e308, 0}));
}

} // namespace
} // namespace zorvi
