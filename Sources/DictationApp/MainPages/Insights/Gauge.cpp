/*
 * Paints a half ring as a track with the value's arc over it, then a number with its unit or a
 * placeholder bar at the bottom. The values are set at construction; sweep turns the fraction into
 * degrees and shownValue picks the text, which leaves paintEvent to place them.
 */
#include "MainPages/Insights/Gauge.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double gaugeBarWidth = 60;
constexpr double gaugeBarHeight = 22;
constexpr double gaugeBarCorner = 6;
constexpr double gaugeRowSpacing = 4;

} // namespace

Gauge::Gauge(Values values, QWidget* parent)
    : QWidget(parent)
    , m_values(std::move(values))
{
    setFixedSize(side, shown);
    setLayoutDirection(Qt::LeftToRight);
}

std::optional<double> Gauge::sweep(double fraction)
{
    // NaN needs its own test, because comparing it with 0 is false and would let it through.
    if (std::isnan(fraction) || fraction < 0)
        return std::nullopt;
    // A fraction of 0.25 gives 45 degrees, and 1.5 is capped at 180.
    return 180.0 * std::min(fraction, 1.0);
}

QString Gauge::shownValue() const
{
    return m_values.value.value_or(QString(QChar(0x2013)));
}

void Gauge::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The number row reads left to right in every language.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.setClipRect(rect());

    // The inset (150 - 136) / 2 = 7 is half the pen's width, so the ring's outer edge just meets
    // the widget's edge. Diameter and line width must change together.
    const double inset = (side - diameter) / 2;
    const QRectF circle(inset, inset, diameter, diameter);
    QPen pen(palette.divider, lineWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    // Qt counts arc angles in sixteenths of a degree from three o'clock, and a negative span runs
    // clockwise: from the left end over the top.
    painter.drawArc(circle, 180 * 16, -180 * 16);
    if (const std::optional<double> degrees = sweep(m_values.fraction); degrees && *degrees > 0) {
        pen.setColor(palette.accent);
        painter.setPen(pen);
        painter.drawArc(circle, 180 * 16, -static_cast<int>(std::lround(*degrees * 16)));
    }

    if (m_values.placeholder) {
        QPainterPath bar;
        bar.addRoundedRect(QRectF((side - gaugeBarWidth) / 2, shown - gaugeBarHeight, gaugeBarWidth, gaugeBarHeight),
            gaugeBarCorner, gaugeBarCorner);
        painter.fillPath(bar, palette.divider);
        // The bar replaces the number row even when a value is set.
        return;
    }
    const QFont valueFont = Typography::readexPro(28, FontWeight::semibold);
    const QFont unitFont = Typography::readexPro(12, FontWeight::semibold);
    const QFontMetricsF valueMetrics(valueFont);
    const QFontMetricsF unitMetrics(unitFont);
    const QString value = shownValue();
    const double valueWidth = valueMetrics.horizontalAdvance(value);
    const double unitWidth = unitMetrics.horizontalAdvance(m_values.unit);
    const double rowWidth = valueWidth + gaugeRowSpacing + unitWidth;
    // Both on one baseline, the row's lowest point at the bottom edge.
    const double baseline = shown - std::max(valueMetrics.descent(), unitMetrics.descent());
    // Number and unit are centred as one row: widths of 40 and 26 with the gap of 4 make 70, which
    // starts at 40.
    const double left = (side - rowWidth) / 2;
    painter.setFont(valueFont);
    painter.setPen(palette.text);
    painter.drawText(QPointF(left, baseline), value);
    painter.setFont(unitFont);
    painter.setPen(palette.textMuted);
    painter.drawText(QPointF(left + valueWidth + gaugeRowSpacing, baseline), m_values.unit);
}

void Gauge::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
