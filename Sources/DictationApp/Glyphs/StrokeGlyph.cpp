/*
 * Strokes a grid glyph into a square frame with a matching pen.
 */
#include "Glyphs/StrokeGlyph.h"

#include <QColor>
#include <QPainter>
#include <QRectF>

namespace zorvi::app {

QPen StrokeGlyph::pen(const QColor& colour) const
{
    // The path is scaled before stroking, so the width is scaled here: stroke 2 at size 12 gives
    // 1.
    QPen pen(colour, stroke * size / 24, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    return pen;
}

void StrokeGlyph::paint(QPainter& painter, const QPointF& topLeft, const QColor& colour) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(Glyph24(kind).path(QRectF(topLeft, frameSize())), pen(colour));
    painter.restore();
}

} // namespace zorvi::app
