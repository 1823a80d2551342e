/*
 * Paints a row of dashes straight from two counts, with no child widgets. The dash width is either
 * fixed by setDashWidth() or worked out from the widget's width at each paint.
 */
#include "Kit/Status/ProgressDashes.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double dashHeight = 4;

} // namespace

ProgressDashes::ProgressDashes(int filled, int total, double gap, QWidget* parent)
    : QWidget(parent)
    , m_filled(filled)
    , m_total(std::max(total, 0))
    , m_gap(gap)
{
    setFixedHeight(static_cast<int>(dashHeight));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ProgressDashes::setDashWidth(double width)
{
    m_dashWidth = width;
    // The row has one gap fewer than dashes: 3 dashes of 20 with gaps of 4 need 60 + 8 = 68. The
    // inner max keeps the gap count from going negative when there are no dashes.
    setFixedWidth(static_cast<int>(std::ceil(width * m_total + m_gap * std::max(m_total - 1, 0))));
    update();
}

void ProgressDashes::paintEvent(QPaintEvent*)
{
    if (m_total == 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const Palette& palette = ThemeContext::of(this).palette();
    const double each
        = m_dashWidth > 0 ? m_dashWidth : (width() - m_gap * (m_total - 1)) / static_cast<double>(m_total);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    for (int dash = 0; dash < m_total; ++dash) {
        double x = dash * (each + m_gap);
        // Mirrors the position. With width 100, 4 dashes and gap 4, each is 22 wide, so dash 0
        // moves from 0 to 78.
        if (rightToLeft)
            x = width() - x - each;
        painter.setBrush(dash < m_filled ? palette.accent : palette.control);
        painter.drawRoundedRect(QRectF(x, 0, each, dashHeight), 2, 2);
    }
}

void ProgressDashes::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
