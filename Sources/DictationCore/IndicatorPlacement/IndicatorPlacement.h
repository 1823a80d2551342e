#pragma once

#include "IndicatorPlacement/IconOverflow.h"
#include "IndicatorPlacement/IndicatorEdge.h"
#include "IndicatorPlacement/IndicatorSide.h"
#include "Support/Rect.h"

#include <optional>
#include <string_view>

namespace zorvi {

// The indicator's geometry on a screen, in global coordinates with the origin
// at the top left of the primary screen and y growing downwards. Points are
// the centre of the 60 x 35 icon box.
struct IndicatorPlacement {
    static constexpr std::string_view positionKey = "indicator.position";
    // Between the screen edge and the icon box.
    static constexpr double edgeGap = 24;
    // A caret closer than this to the icon makes it step aside.
    static constexpr double caretZone = 96;
    // How far the icon steps along its edge.
    static constexpr double shift = 224;
    static constexpr Size iconSize {60, 35};

    // How far the character's images reach outside the icon box.
    IconOverflow overflow;

    // The icon centre for a stored edge and offset, kept on the screen with its overflow.
    Point home(const Rect& screen, IndicatorEdge edge, double offset) const;
    static Rect iconFrame(Point centre) { return Rect::around(centre, iconSize); }
    // The icon centre after stepping along its edge away from a nearby caret.
    Point avoiding(const std::optional<Rect>& caret, const Rect& frame, const Rect& screen, IndicatorEdge edge) const;
    // The bars go on the side facing the open screen.
    static IndicatorSide waveSide(IndicatorEdge edge, const Rect& screen, Point center);

    bool operator==(const IndicatorPlacement&) const = default;

private:
    // Keeps the icon and its overflow on the screen: raised to the low limit,
    // then lowered to the high one, so the high limit wins on a tiny screen.
    Point kept(Point centre, const Rect& screen) const;
};

} // namespace zorvi
