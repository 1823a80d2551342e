/*
 * Fills its whole area with the divider colour, looked up at each paint; the constructor fixes the
 * thickness at 1 px and lets the length expand with the layout.
 */
#include "Windows/DividerRule.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>

namespace zorvi::app {

DividerRule::DividerRule(Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent)
{
    if (orientation == Qt::Vertical) {
        setFixedWidth(1);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    } else {
        setFixedHeight(1);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
}

void DividerRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().divider);
}

} // namespace zorvi::app
