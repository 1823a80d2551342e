/*
 * Stacks rows without gaps and paints the rounded background and outline behind them, as Qt draws
 * child widgets over their parent.
 */
#include "SettingsPanels/PanelKit/SettingsCard.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace zorvi::app {

namespace {

constexpr double settingsCardCorner = 12;

} // namespace

SettingsCard::SettingsCard(QWidget* parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(0);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void SettingsCard::addRow(QWidget* row)
{
    // The layout makes the row a child of the card, which then deletes it.
    m_rows->addWidget(row);
}

void SettingsCard::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), settingsCardCorner, settingsCardCorner);
    painter.fillPath(shape, palette.window);
    QPainterPath edge;
    // A 1 px line is centred on its path, so half a pixel inwards keeps it inside the card. The
    // corner shrinks alike, from 12 to 11.5, to stay concentric with the fill.
    edge.addRoundedRect(
        QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), settingsCardCorner - 0.5, settingsCardCorner - 0.5);
    painter.strokePath(edge, QPen(palette.divider, 1));
}

void SettingsCard::changeEvent(QEvent* event)
{
    // The colours are looked up while painting, so a repaint is enough to follow a new theme.
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
