/*
 * Checks the corner radius and path of a rounded rectangle whose radius is held between 0 and half
 * the shorter side, where no radius at all means a full capsule.
 */
#include "Glyphs/PillOutline.h"

#include <gtest/gtest.h>

using namespace zorvi::app;

TEST(PillOutline, CornersNeverPassHalfOfEitherSide)
{
    struct Case {
        std::optional<qreal> radius;
        QSizeF size;
        qreal corner;
    };
    const Case cases[] {
        {14, {100, 20}, 10},
        {14, {12, 30}, 6},
        {14, {200, 44}, 14},
        {std::nullopt, {120, 44}, 22}, // a capsule
        {std::nullopt, {20, 44}, 10},
        {-3, {20, 20}, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PillOutline {c.radius}.cornerRadius(c.size), c.corner) << c.size.width() << "x" << c.size.height();
}

TEST(PillOutline, OutlinesTheWholeRectangleWithCircularCorners)
{
    const QRectF rect(10, 10, 120, 44);
    const QPainterPath capsule = PillOutline {}.path(rect);
    EXPECT_EQ(capsule.boundingRect(), rect);
    // Ends are half circles: the corner point is outside, the middle of each end inside.
    EXPECT_FALSE(capsule.contains(QPointF(11, 11)));
    EXPECT_TRUE(capsule.contains(QPointF(11, 32)));
    // On the diagonal, the end circle of radius 22 around (32, 32) is met at about 22 * 0.707
    // along each axis, so 0.7 falls just inside and 0.75 just outside.
    EXPECT_TRUE(capsule.contains(QPointF(10 + 22 - 22 * 0.7, 32 - 22 * 0.7)));
    EXPECT_FALSE(capsule.contains(QPointF(10 + 22 - 22 * 0.75, 32 - 22 * 0.75)));
}
