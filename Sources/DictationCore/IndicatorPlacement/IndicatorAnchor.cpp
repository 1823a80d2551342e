/*
 * Steps away from the caret starting at the last avoided point, so steps add up until the
 * dictation ends.
 */
#include "IndicatorPlacement/IndicatorAnchor.h"

namespace zorvi {

Point IndicatorAnchor::centre(Point home, const std::optional<Rect>& caret, const Rect& screen, IndicatorEdge edge)
{
    const Point start = avoided.value_or(home);
    if (!caret)
        return start;
    const Point moved = placement.avoiding(caret, IndicatorPlacement::iconFrame(start), screen, edge);
    // An icon that never stepped keeps following `home`.
    if (moved == start)
        return start;
    avoided = moved;
    return moved;
}

} // namespace zorvi
