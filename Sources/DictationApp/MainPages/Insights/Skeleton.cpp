/*
 * Fills a fixed-size rounded bar with the theme's divider colour, read again at each paint.
 */
#include "MainPages/Insights/Skeleton.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

Skeleton::Skeleton(int width, int height, QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(width, height);
}

void Skeleton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath bar;
    // Half the height makes the ends full semicircles: a bar 10 high gets a radius of 5.
    const double radius = height() / 2.0;
    bar.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(bar, ThemeContext::of(this).palette().divider);
}

void Skeleton::changeEvent(QEvent* event)
{
    // The new colour is picked up by the repaint.
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
