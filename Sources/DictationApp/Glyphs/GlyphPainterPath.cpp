/*
 * Copies a glyph outline segment by segment into a Qt painter path, in design units, and
 * separately maps such a path onto a rectangle.
 */
#include "Glyphs/GlyphPainterPath.h"

#include "Glyphs/GlyphPath.h"
#include "Support/Overloaded.h"

#include <QTransform>
#include <algorithm>

namespace zorvi::app {

QPainterPath GlyphPainterPath::from(const GlyphPath& path)
{
    QPainterPath result;
    const auto at = [](Point point) { return QPointF(point.x, point.y); };
    for (const auto& segment : path.segments())
        std::visit(
            Overloaded {
                [&](const GlyphMove& move) { result.moveTo(at(move.to)); },
                [&](const GlyphLine& line) { result.lineTo(at(line.to)); },
                [&](const GlyphCurve& curve) { result.cubicTo(at(curve.control1), at(curve.control2), at(curve.to)); },
                [&](const GlyphClose&) { result.closeSubpath(); },
            },
            segment);
    return result;
}

QPainterPath GlyphPainterPath::fitted(const QPainterPath& designPath, const QRectF& rect)
{
    const qreal scale = std::min(rect.width(), rect.height()) / 24;
    // Qt applies the later call to a point first, so the offset is not scaled. With a 48 × 72
    // rectangle at (100, 50) the scale is 2 and (12, 12) lands on (124, 74).
    QTransform transform;
    transform.translate(rect.left(), rect.top());
    transform.scale(scale, scale);
    return transform.map(designPath);
}

} // namespace zorvi::app
