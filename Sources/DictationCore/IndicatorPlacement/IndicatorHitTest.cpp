/*
 * Tests a point against the icon, taken as an ellipse filling its box, and against the controls'
 * rectangles.
 */
#include "IndicatorPlacement/IndicatorHitTest.h"

#include <algorithm>

namespace zorvi::IndicatorHitTest {

bool onIcon(Point point, Point iconCenter, Size iconSize)
{
    const double halfWidth = iconSize.width / 2;
    const double halfHeight = iconSize.height / 2;
    // The negated form also refuses NaN sizes.
    if (!(halfWidth > 0 && halfHeight > 0))
        return false;
    const double dx = (point.x - iconCenter.x) / halfWidth;
    const double dy = (point.y - iconCenter.y) / halfHeight;
    // A corner of the box gives 1 + 1 = 2 and misses.
    return dx * dx + dy * dy <= 1;
}

bool isHot(Point point, Point iconCenter, Size iconSize, const std::vector<Rect>& controls)
{
    return onIcon(point, iconCenter, iconSize)
        || std::ranges::any_of(controls, [&](const Rect& control) { return control.contains(point); });
}

} // namespace zorvi::IndicatorHitTest
