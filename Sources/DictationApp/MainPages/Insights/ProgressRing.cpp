/*
 * Paints a track circle, an arc over it for the progress, and two lines of text centred as one
 * block. The fraction is stored as given and limited by sweep() at each paint.
 */
#include "MainPages/Insights/ProgressRing.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

ProgressRing::ProgressRing(double fraction, Texts texts, QWidget* parent)
    : QWidget(parent)
    , m_fraction(fraction)
    , m_texts(std::move(texts))
{
    setFixedSize(side, side);
    setLayoutDirection(Qt::LeftToRight);
}

double ProgressRing::sweep(double fraction)
{
    // NaN would pass through the clamp, because every comparison with it is false.
    if (std::isnan(fraction))
        return 0;
    return 360.0 * std::clamp(fraction, 0.0, 1.0);
}

void ProgressRing::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the circle, so the padding of half its width, 11 / 2 = 5.5, puts the
    // outer edge exactly on the widget's edge.
    const QRectF circle(padding, padding, side - 2 * padding, side - 2 * padding);
    QPen pen(palette.divider, lineWidth, Qt::SolidLine, Qt::FlatCap);
    painter.setPen(pen);
    painter.drawEllipse(circle);
    if (const double degrees = sweep(m_fraction); degrees > 0) {
        pen.setColor(palette.accent);
        painter.setPen(pen);
        // Qt counts in sixteenths of a degree, from three o'clock and anticlockwise. Hence the
        // start at 90 and the negative span: a fraction of 0.25 gives 90 degrees, or -1440.
        painter.drawArc(circle, 90 * 16, -static_cast<int>(std::lround(degrees * 16)));
    }

    const QFont valueFont = Typography::readexPro(24, FontWeight::semibold);
    const QFont ofFont = Typography::readexPro(12.5, FontWeight::regular);
    const QFontMetricsF valueMetrics(valueFont);
    const QFontMetricsF ofMetrics(ofFont);
    const double height = valueMetrics.height() + ofMetrics.height();
    const double top = (side - height) / 2;
    painter.setFont(valueFont);
    painter.setPen(palette.text);
    painter.drawText(QRectF(0, top, side, valueMetrics.height()), Qt::AlignHCenter | Qt::AlignTop, m_texts.value);
    painter.setFont(ofFont);
    painter.setPen(palette.textMuted);
    painter.drawText(
        QRectF(0, top + valueMetrics.height(), side, ofMetrics.height()), Qt::AlignHCenter | Qt::AlignTop, m_texts.of);
}

void ProgressRing::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
