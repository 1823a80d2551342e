/*
 * Converts an edge and offset to stored JSON and back, and derives them from a drop point. Every
 * failed read ends in the standard position, so callers of decode have no error to handle, and
 * encoded refuses the offsets that decode would reject.
 */
#include "IndicatorPlacement/IndicatorPosition.h"

#include "Support/Json.h"
#include "Support/JsonField.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi {

IndicatorPosition IndicatorPosition::decode(const std::optional<Bytes>& data)
{
    if (!data)
        return standard();
    const std::optional<Json> json = parseJson(textOf(*data));
    if (!json)
        return standard();
    const std::optional<std::string> edgeName = JsonField::string(*json, "edge");
    const std::optional<IndicatorEdge> edge = edgeName ? fromRaw<IndicatorEdge>(*edgeName) : std::nullopt;
    const std::optional<double> offset = JsonField::number(*json, "offset");
    // One bad field discards the whole record; a good edge is not paired with a default offset.
    if (!edge || !offset || !std::isfinite(*offset))
        return standard();
    return {*edge, *offset};
}

std::optional<Bytes> IndicatorPosition::encoded() const
{
    // JSON has no spelling for an infinite or NaN offset.
    if (!std::isfinite(offset))
        return std::nullopt;
    return bytesOf(dumpJson(Json {{"edge", toRaw(edge)}, {"offset", offset}}));
}

IndicatorPosition IndicatorPosition::dropped(Point at, const Rect& screen)
{
    // On a 1000 x 800 screen at the origin, a drop at (100, 600) is 100 from the left and 200 from
    // the bottom, giving left with offset 200.
    const double toBottom = screen.maxY() - at.y;
    const double toLeft = at.x - screen.minX();
    const double toRight = screen.maxX() - at.x;
    if (toBottom <= toLeft && toBottom <= toRight)
        return {IndicatorEdge::bottom, at.x - screen.midX()};
    return {toLeft <= toRight ? IndicatorEdge::left : IndicatorEdge::right, at.y - screen.midY()};
}

} // namespace zorvi
