#pragma once

#include "IndicatorPlacement/IndicatorEdge.h"
#include "Support/Bytes.h"
#include "Support/Rect.h"

#include <optional>

namespace zorvi {

// Where the user keeps the indicator: an edge of the screen and an offset
// along it from the edge's middle (rightwards on the bottom edge, downwards
// on the side edges). Screen coordinates here grow downwards.
struct IndicatorPosition {
    IndicatorEdge edge {IndicatorEdge::bottom};
    double offset {0};

    static constexpr IndicatorPosition standard() { return {}; }

    // {"edge": "bottom" | "left" | "right", "offset": number}, both required;
    // anything unreadable, or a non-finite offset, gives the standard position.
    static IndicatorPosition decode(const std::optional<Bytes>& data);
    std::optional<Bytes> encoded() const;

    // The position for an icon dropped with its centre at `at`: the nearest of
    // the bottom, left and right edges, ties going to the bottom, then the left.
    static IndicatorPosition dropped(Point at, const Rect& screen);

    bool operator==(const IndicatorPosition&) const = default;
};

} // namespace zorvi
