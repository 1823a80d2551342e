/*
 * Builds line symbols as outlines on the 24-unit grid and scales them to a rectangle on request.
 * The outline is built anew on each call, then converted to a painter path and fitted. The shapes
 * count on a stroke with round caps and joins, so open ends and tiny segments are part of the
 * drawing.
 */
#include "Glyphs/Glyph24.h"

#include "Glyphs/GlyphPainterPath.h"
#include "Glyphs/GlyphPath.h"

namespace zorvi::app {

QPainterPath Glyph24::path(const QRectF& rect) const
{
    return GlyphPainterPath::fitted(GlyphPainterPath::from(outline(m_kind)), rect);
}

GlyphPath Glyph24::outline(Kind kind)
{
    GlyphPath p;
    // The very short last strokes of the warning and info marks are their dots
    // once stroked with round caps.
    switch (kind) {
    case Kind::check:
        p.moveTo({5, 12.5});
        p.lineTo({10, 17});
        p.lineTo({19, 7});
        break;
    case Kind::xmark:
        p.moveTo({6, 6});
        p.lineTo({18, 18});
        p.moveTo({18, 6});
        p.lineTo({6, 18});
        break;
    case Kind::envelope:
        p.addRect(4, 6.5, 16, 11);
        p.moveTo({4, 7});
        p.lineTo({12, 13});
        p.lineTo({20, 7});
        break;
    case Kind::clipboard:
        p.addRect(9, 4.5, 6, 3);
        // The board's top edge stops 1.5 units short of the clip on both sides: the clip spans x 9
        // to 15, the edge ends at 7.5 and resumes at 16.5.
        p.moveTo({7.5, 6});
        p.lineTo({6, 6});
        // Rounds the corner at the first point towards the second; at a right angle the arc ends
        // one radius from the corner, here at y 6 + 1.5 = 7.5, where the next line starts.
        p.tangentArcTo({4.5, 6}, {4.5, 7.5}, 1.5);
        p.lineTo({4.5, 18.5});
        p.tangentArcTo({4.5, 20}, {6, 20}, 1.5);
        p.lineTo({18, 20});
        p.tangentArcTo({19.5, 20}, {19.5, 18.5}, 1.5);
        p.lineTo({19.5, 7.5});
        p.tangentArcTo({19.5, 6}, {18, 6}, 1.5);
        p.lineTo({16.5, 6});
        break;
    case Kind::instruction:
        p.moveTo({5, 4.5});
        p.lineTo({19, 4.5});
        p.tangentArcTo({21, 4.5}, {21, 6.5}, 2);
        p.lineTo({21, 15});
        p.tangentArcTo({21, 17}, {19, 17}, 2);
        p.lineTo({12, 17});
        p.lineTo({8, 20.2});
        p.lineTo({8, 17});
        p.lineTo({5, 17});
        p.tangentArcTo({3, 17}, {3, 15}, 2);
        p.lineTo({3, 6.5});
        p.tangentArcTo({3, 4.5}, {5, 4.5}, 2);
        // The last arc already ends at the start point (5, 4.5); closing makes a join there
        // instead of two line ends.
        p.close();
        p.moveTo({10, 8});
        p.lineTo({14, 8});
        p.moveTo({12, 8});
        p.lineTo({12, 13.5});
        p.moveTo({10, 13.5});
        p.lineTo({14, 13.5});
        break;
    case Kind::warning:
        p.moveTo({12, 4});
        p.lineTo({2.8, 19.5});
        p.lineTo({21.2, 19.5});
        p.close();
        p.moveTo({12, 10});
        p.lineTo({12, 14.5});
        p.moveTo({12, 17.2});
        p.lineTo({12, 17.3});
        break;
    case Kind::info:
        p.addEllipse(3, 3, 18, 18);
        p.moveTo({12, 7.5});
        p.lineTo({12, 13});
        p.moveTo({12, 16.8});
        p.lineTo({12, 16.4});
        break;
    case Kind::external:
        p.moveTo({14, 5});
        p.lineTo({19, 5});
        p.lineTo({19, 10});
        p.moveTo({19, 5});
        p.lineTo({11, 13});
        p.moveTo({17, 14});
        p.lineTo({17, 18});
        p.tangentArcTo({17, 19}, {16, 19}, 1);
        p.lineTo({6, 19});
        p.tangentArcTo({5, 19}, {5, 18}, 1);
        p.lineTo({5, 8});
        p.tangentArcTo({5, 7}, {6, 7}, 1);
        p.lineTo({10, 7});
        break;
    }
    return p;
}

} // namespace zorvi::app
