/*
 * Paints a small position indicator. setDots stores how many dots there are and which one is
 * marked, then asks for a new layout and a repaint; sizeHint and paintEvent work from those two
 * stored numbers.
 */
#include "Share/ShareDots.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

ShareDots::ShareDots(QWidget* parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ShareDots::setDots(int count, int selected)
{
    m_count = std::max(count, 0);
    // The selection is not clamped: an index outside the row marks no dot.
    m_selected = selected;
    updateGeometry();
    update();
}

QSize ShareDots::sizeHint() const
{
    // Gaps lie only between dots: three dots take 3 × 7 + 2 × 6 = 33, and no dots take 0 rather
    // than -6.
    const double width = m_count * diameter + std::max(m_count - 1, 0) * spacing;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(diameter)};
}

void ShareDots::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    const bool rightToLeft = context.lang == Lang::ar;
    const double top = (height() - diameter) / 2;
    for (int index = 0; index < m_count; ++index) {
        // The first dot sits at the leading edge.
        const int slot = rightToLeft ? m_count - 1 - index : index;
        painter.setBrush(index == m_selected ? palette.accent : palette.control);
        painter.drawEllipse(QRectF(slot * (diameter + spacing), top, diameter, diameter));
    }
}

} // namespace zorvi::app
