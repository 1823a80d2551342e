/*
 * Paints a filled circle with the caller's content on top, and takes clicks only inside that
 * circle. Painting and hit testing both hard-code the 32 × 32 size fixed in the constructor, so
 * the three must change together.
 */
#include "IndicatorPanel/Pills/ControlDisc.h"

#include "Kit/Controls/PointerLink.h"

#include <QPainter>

namespace zorvi::app {

ControlDisc::ControlDisc(QColor fill, QString help, Content content, QWidget* parent)
    : QAbstractButton(parent)
    , m_fill(std::move(fill))
    , m_content(std::move(content))
{
    setFixedSize(32, 32);
    setToolTip(help);
    setAccessibleName(help);
    setFocusPolicy(Qt::NoFocus);
    setLayoutDirection(Qt::LeftToRight);
    pointerLink(this);
}

bool ControlDisc::hitButton(const QPoint& position) const
{
    // The pixel (4, 4) is 12 from the centre on both axes: 144 + 144 = 288 exceeds 256, so a click
    // there misses.
    const QPointF offset = QPointF(position) - QPointF(16, 16);
    return offset.x() * offset.x() + offset.y() * offset.y() <= 16 * 16;
}

void ControlDisc::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_fill);
    painter.drawEllipse(QRectF(0, 0, 32, 32));
    if (m_content)
        m_content(painter, QRectF(0, 0, 32, 32));
}

} // namespace zorvi::app
