/*
 * Works out where the icon centre goes on a screen and on which side its bars are drawn. Both home
 * and the steps in avoiding build a raw centre and pass it through kept, so a result of either
 * that moved the icon allows for overflow. With no caret near, avoiding hands back the frame's own
 * centre unclamped.
 */
#include "IndicatorPlacement/IndicatorPlacement.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

namespace {

// Shortest gap between two rectangles. On each axis at most one difference is positive, and
// overlap gives 0, so gaps of 30 across and 40 down give 50.
double distance(const Rect& a, const Rect& b)
{
    const double dx = std::max({0.0, a.minX() - b.maxX(), b.minX() - a.maxX()});
    const double dy = std::max({0.0, a.minY() - b.maxY(), b.minY() - a.maxY()});
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

Point IndicatorPlacement::kept(Point centre, const Rect& screen) const
{
    const double halfWidth = iconSize.width / 2;
    const double halfHeight = iconSize.height / 2;
    double x = std::max(centre.x, screen.minX() + halfWidth + overflow.left);
    x = std::min(x, screen.maxX() - halfWidth - overflow.right);
    double y = std::max(centre.y, screen.minY() + halfHeight + overflow.top);
    y = std::min(y, screen.maxY() - halfHeight - overflow.bottom);
    return {x, y};
}

Point IndicatorPlacement::home(const Rect& screen, IndicatorEdge edge, double offset) const
{
    const double halfWidth = iconSize.width / 2;
    const double halfHeight = iconSize.height / 2;
    switch (edge) {
    case IndicatorEdge::bottom:
        return kept({screen.midX() + offset, screen.maxY() - edgeGap - halfHeight}, screen);
    case IndicatorEdge::left:
        return kept({screen.minX() + edgeGap + halfWidth, screen.midY() + offset}, screen);
    case IndicatorEdge::right:
        return kept({screen.maxX() - edgeGap - halfWidth, screen.midY() + offset}, screen);
    }
    return kept(screen.centre(), screen);
}

Point IndicatorPlacement::avoiding(
    const std::optional<Rect>& caret, const Rect& frame, const Rect& screen, IndicatorEdge edge) const
{
    const Point centre = frame.centre();
    // A caret exactly caretZone away already counts as far enough.
    if (!caret || distance(frame, *caret) >= caretZone)
        return centre;
    const bool alongX = edge == IndicatorEdge::bottom;
    // A centre level with the caret's middle steps right or down.
    const double away = alongX ? (centre.x >= caret->midX() ? 1 : -1) : (centre.y >= caret->midY() ? 1 : -1);
    const auto moved = [&](double direction) {
        const double step = shift * direction;
        return kept(alongX ? Point {centre.x + step, centre.y} : Point {centre.x, centre.y + step}, screen);
    };
    // The frame keeps its size; only its centre moves.
    const auto clearance = [&](Point candidate) {
        return distance(Rect::around(candidate, {frame.width, frame.height}), *caret);
    };
    // Clearance is measured after kept, which may cut the step short. On a screen 1000 wide
    // without overflow, a centre at x 900 steps to 970, not 1124; if that is still too near, 676
    // is tried. Equal clearances keep the first.
    const Point first = moved(away);
    const double firstClearance = clearance(first);
    if (firstClearance >= caretZone)
        return first;
    const Point second = moved(-away);
    return clearance(second) > firstClearance ? second : first;
}

IndicatorSide IndicatorPlacement::waveSide(IndicatorEdge edge, const Rect& screen, Point center)
{
    switch (edge) {
    case IndicatorEdge::left:
        return IndicatorSide::right;
    case IndicatorEdge::right:
        return IndicatorSide::left;
    case IndicatorEdge::bottom:
        break;
    }
    // Equal room on both sides puts the bars on the right.
    return center.x - screen.minX() <= screen.maxX() - center.x ? IndicatorSide::right : IndicatorSide::left;
}

} // namespace zorvi
