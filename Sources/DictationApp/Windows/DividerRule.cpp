#include "Windows/DividerRule.h"

#include "Kit/Palette.h"
#include "Kit/ThemeContext.h"

#include <QPainter>

namespace zorvi::app {

DividerRule::DividerRule(QWidget* parent)
    : QWidget(parent)
{
    setFixedWidth(1);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void DividerRule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), ThemeContext::of(this).palette().divider);
}

} // namespace zorvi::app
