/*
 * Paints two rounded bars whose lengths follow the widget's width, in the palette's divider
 * colour. The height is fixed while the width grows with the layout.
 */
#include "ViewChangesWindow/SkeletonBars.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>
#include <array>

namespace zorvi::app {

SkeletonBars::SkeletonBars(QWidget* parent)
    : QWidget(parent)
{
    // Fits the bars exactly: the second starts at 22 and is 10 high, leaving a gap of 12.
    setFixedHeight(32);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void SkeletonBars::paintEvent(QPaintEvent*)
{
    const QColor fill = ThemeContext::of(this).palette().divider;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr std::array<double, 2> shares {0.88, 0.64};
    for (std::size_t index = 0; index < shares.size(); ++index) {
        const double barWidth = width() * shares[index];
        // In right to left the bar ends at the right edge: at width 200 the second is 128 wide and
        // starts at 72.
        const double x = layoutDirection() == Qt::RightToLeft ? width() - barWidth : 0;
        QPainterPath bar;
        bar.addRoundedRect(QRectF(x, static_cast<double>(index) * 22, barWidth, 10), 5, 5);
        painter.fillPath(bar, fill);
    }
}

} // namespace zorvi::app
