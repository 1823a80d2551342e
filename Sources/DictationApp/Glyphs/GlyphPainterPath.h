#pragma once

#include <QPainterPath>
#include <QRectF>

namespace zorvi {
class GlyphPath;
}

namespace zorvi::app {

// Turns the core's glyph outlines into painter paths.
namespace GlyphPainterPath {

QPainterPath from(const GlyphPath& path);

// A path drawn on the 24-unit design grid, scaled uniformly by the smaller
// side of `rect` over 24 and moved so that the grid's origin lands on the
// rectangle's top-left corner: a non-square rectangle gets the glyph in its
// top-left square, not centred.
QPainterPath fitted(const QPainterPath& designPath, const QRectF& rect);

} // namespace GlyphPainterPath

} // namespace zorvi::app
