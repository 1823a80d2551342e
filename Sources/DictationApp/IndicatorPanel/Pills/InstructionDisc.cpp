/*
 * Paints a fixed glyph on a filled circle, holds no state and lets the mouse through to what lies
 * beneath.
 */
#include "IndicatorPanel/Pills/InstructionDisc.h"

#include "Glyphs/StrokeGlyph.h"
#include "IndicatorPanel/Look/Ink.h"

#include <QPainter>

namespace zorvi::app {

InstructionDisc::InstructionDisc(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(30, 30);
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void InstructionDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::accentSoft());
    painter.drawEllipse(QRectF(rect()));
    const StrokeGlyph glyph {Glyph24::Kind::instruction, 17, 1.8};
    // The glyph's 17 is centred in the disc's 30: (30 - 17) / 2 = 6.5.
    glyph.paint(painter, QPointF(6.5, 6.5), Ink::accentText());
}

} // namespace zorvi::app
