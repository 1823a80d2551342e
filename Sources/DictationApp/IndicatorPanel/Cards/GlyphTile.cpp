/*
 * Paints a fixed square tile with rounded corners and strokes a glyph in its middle.
 */
#include "IndicatorPanel/Cards/GlyphTile.h"

#include "IndicatorPanel/Look/GlyphView.h"

#include <QPainter>

namespace zorvi::app {

GlyphTile::GlyphTile(CardIcon icon, Shape shape, QWidget* parent)
    : QWidget(parent)
    , m_icon(std::move(icon))
    , m_shape(shape)
{
    setFixedSize(shape.side, shape.side);
    setLayoutDirection(Qt::LeftToRight);
    // Pointer events pass through to the widget beneath, so the tile does not interrupt clicks or
    // hover there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void GlyphTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_icon.bg);
    painter.drawRoundedRect(QRectF(rect()), m_shape.radius, m_shape.radius);
    // Centres the glyph: a side of 28 with a glyph side of 16 leaves 6 around it.
    const double inset = (m_shape.side - m_shape.glyphSide) / 2;
    GlyphView::stroke(painter, m_icon.glyph, QRectF(inset, inset, m_shape.glyphSide, m_shape.glyphSide),
        {.frame = m_shape.glyphSide, .lineWidth = m_shape.lineWidth, .colour = m_icon.fg});
}

} // namespace zorvi::app
