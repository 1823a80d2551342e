/*
 * Paints a stroke glyph in a widget sized to it, looking up the colour in the palette current at
 * paint time.
 */
#include "ViewChangesWindow/ChangesGlyph.h"

#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

ChangesGlyph::ChangesGlyph(StrokeGlyph glyph, ColourRole colour, QWidget* parent)
    : QWidget(parent)
    , m_glyph(glyph)
    , m_colour(colour)
{
    // Rounded up: a glyph of 15.5 gets 16 pixels.
    const int side = static_cast<int>(std::ceil(glyph.size));
    setFixedSize(side, side);
}

void ChangesGlyph::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    m_glyph.paint(painter, QPointF(0, 0), m_colour.resolve(ThemeContext::of(this).palette()));
}

} // namespace zorvi::app
