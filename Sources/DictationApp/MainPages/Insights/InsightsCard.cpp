/*
 * Lays children out in a column and strokes a rounded outline around them. The constructor puts
 * down the closing stretch that add() relies on, and the outline takes its colour from the theme
 * at each paint.
 */
#include "MainPages/Insights/InsightsCard.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr double insightsCardCorner = 14;

} // namespace

InsightsCard::InsightsCard(int spacing, QWidget* parent)
    : QWidget(parent)
    , m_column(new QVBoxLayout(this))
{
    m_column->setContentsMargins(16, 14, 16, 14);
    m_column->setSpacing(spacing);
    // Must be in place before the first add(): that call then inserts at index 0, the next at 1,
    // and so on, with the stretch last.
    m_column->addStretch(1);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void InsightsCard::add(QWidget* child, Qt::Alignment alignment)
{
    // Above the closing stretch, which keeps the content at the top.
    m_column->insertWidget(m_column->count() - 1, child, 0, alignment);
}

void InsightsCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath edge;
    // The 1 pt line sits centred on the card's edge.
    edge.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), insightsCardCorner, insightsCardCorner);
    painter.strokePath(edge, QPen(ThemeContext::of(this).palette().divider, 1));
}

void InsightsCard::changeEvent(QEvent* event)
{
    // No colour is stored, so a repaint is all a new theme needs.
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
