/*
 * Paints a filled circle whose colour is resolved at each paint, so a context change needs only a
 * repaint.
 */
#include "Kit/Drawing/Dot.h"

#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

Dot::Dot(double diameter, ColourRole colour, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_colour(colour)
{
    // A diameter of 7.5 gives an 8 pixel widget, with the circle at its top left corner rather
    // than centred.
    const int side = static_cast<int>(std::ceil(diameter));
    setFixedSize(side, side);
}

void Dot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour.resolve(ThemeContext::of(this).palette()));
    painter.drawEllipse(QRectF(0, 0, m_diameter, m_diameter));
}

void Dot::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
