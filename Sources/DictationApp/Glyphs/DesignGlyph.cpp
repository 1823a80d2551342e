/*
 * Draws a symbol from path data: the string goes through the shared cache, the resulting grid path
 * is fitted to the frame, and the outline is stroked.
 */
#include "Glyphs/DesignGlyph.h"

#include "Glyphs/DesignGlyphCache.h"
#include "Glyphs/GlyphPainterPath.h"

#include <QColor>
#include <QPainter>
#include <QPen>
#include <utility>

namespace zorvi::app {

DesignGlyph::DesignGlyph(std::string d)
    : m_d(std::move(d))
{ }

QPainterPath DesignGlyph::path(const QRectF& rect) const
{
    return GlyphPainterPath::fitted(parse(m_d), rect);
}

void DesignGlyph::stroke(QPainter& painter, const QRectF& frame, qreal lineWidth, const QColor& colour) const
{
    // The path is scaled before stroking, so the width is not: 2 stays 2 in any frame.
    QPen pen(colour, lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.strokePath(path(frame), pen);
    painter.restore();
}

QPainterPath DesignGlyph::parse(const std::string& d)
{
    return DesignGlyphCache::shared().path(d);
}

} // namespace zorvi::app
