/*
 * Draws path data as a stroked outline, either in a fixed-size widget or through any painter.
 * Painting the widget goes through the same static function that outside callers use, so both look
 * alike.
 */
#include "IndicatorPanel/Look/GlyphView.h"

#include "Glyphs/DesignGlyph.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

GlyphView::GlyphView(std::string pathData, Look look, QWidget* parent)
    : QWidget(parent)
    , m_path(std::move(pathData))
    , m_look(std::move(look))
{
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Rounded up so a fractional frame fits: 16.5 gives a 17-pixel side, and painting centres it
    // with 0.25 to spare around.
    const int side = static_cast<int>(std::ceil(m_look.frame));
    setFixedSize(side, side);
}

void GlyphView::stroke(QPainter& painter, const std::string& pathData, const QRectF& frame, const Look& look)
{
    QPen pen(look.colour, look.lineWidth, Qt::SolidLine, look.cap, look.join);
    pen.setMiterLimit(10);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Multiplies, so a half-faded painter and a look of 0.5 give 0.25.
    painter.setOpacity(painter.opacity() * look.opacity);
    painter.strokePath(DesignGlyph(pathData).path(frame), pen);
    painter.restore();
}

QSize GlyphView::sizeHint() const
{
    return size();
}

void GlyphView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    stroke(painter, m_path,
        QRectF((width() - m_look.frame) / 2, (height() - m_look.frame) / 2, m_look.frame, m_look.frame), m_look);
}

} // namespace zorvi::app
