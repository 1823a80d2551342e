/*
 * Lays an indicator over a painted backdrop and card, with both colours chosen anew from the theme
 * at each paint.
 */
#include "Snapshot/IndicatorCell.h"

#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

IndicatorCell::IndicatorCell(QWidget* indicator, QWidget* parent)
    : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(24, 24, 24, 8);
    row->addWidget(indicator);
}

void IndicatorCell::paintEvent(QPaintEvent*)
{
    const bool dark = ThemeContext::of(this).isDark();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), dark ? QColor(18, 17, 16) : QColor(233, 228, 223));
    QPainterPath card;
    // In a cell 300 wide the card runs from x 20 to 280, leaving the same margin on both sides.
    card.addRoundedRect(QRectF(20, 12, width() - 40, 70), 10, 10);
    painter.fillPath(card, dark ? QColor(36, 33, 32) : QColor(255, 255, 255));
}

} // namespace zorvi::app
