/*
 * Draws a colour scale on one row: a low label, a swatch for each shade and a high label. sizeHint
 * and paintEvent both take their colours from shades() and their labels from the same two
 * functions, so the width asked for matches the items drawn.
 */
#include "MainPages/Insights/HeatLegend.h"

#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

const QString& legendLow()
{
    static const QString text = QStringLiteral("0");
    return text;
}

const QString& legendHigh()
{
    static const QString text = QStringLiteral("750+");
    return text;
}

} // namespace

HeatLegend::HeatLegend(std::vector<QColor> shades, QWidget* parent)
    : QWidget(parent)
    , m_shades(std::move(shades))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::vector<QColor> HeatLegend::shades() const
{
    // Shades given at construction win. Otherwise the palette is read at each call, so the default
    // scale follows a theme change.
    if (!m_shades.empty())
        return m_shades;
    const auto& heat = ThemeContext::of(this).palette().heat;
    return {heat.begin(), heat.end()};
}

QSize HeatLegend::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    const QFontMetricsF metrics(Typography::font(TextStyle::footnote, context.lang));
    const double line = Typography::spec(TextStyle::footnote, context.lang).line;
    // There is one gap more than there are swatches: five shades add 5 * (9 + 6) + 6 = 81 to the
    // widths of the two labels.
    const double width = metrics.horizontalAdvance(legendLow()) + metrics.horizontalAdvance(legendHigh())
        + static_cast<double>(shades().size()) * (swatch + spacing) + spacing;
    return {static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(std::max(line, metrics.height())))};
}

void HeatLegend::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const QFont font = Typography::font(TextStyle::footnote, context.lang);
    const QFontMetricsF metrics(font);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font);
    painter.setPen(context.palette().textMuted);
    // Items from the leading edge; x is the logical offset.
    double x = 0;
    const auto place = [&](double width) {
        // Each call moves x on, so place must run once per item, in display order. After a label 7
        // wide the first swatch lands at 13, or at 200 - 13 - 9 = 178 in a mirrored row 200 wide.
        const double left = rightToLeft ? this->width() - x - width : x;
        x += width + spacing;
        return left;
    };
    // drawText takes the baseline, so the centred line's top is moved down by the ascent.
    const double baseline = (height() - metrics.height()) / 2 + metrics.ascent();
    const double lowWidth = metrics.horizontalAdvance(legendLow());
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QPointF(place(lowWidth), baseline), legendLow());
    for (const QColor& shade : shades()) {
        QPainterPath cell;
        cell.addRoundedRect(QRectF(place(swatch), (height() - swatch) / 2, swatch, swatch), 2, 2);
        painter.fillPath(cell, shade);
    }
    const double highWidth = metrics.horizontalAdvance(legendHigh());
    // Drawn left to right from its left end, so that it reads "750+" in Arabic too.
    painter.setLayoutDirection(Qt::LeftToRight);
    painter.drawText(QPointF(place(highWidth), baseline), legendHigh());
}

void HeatLegend::changeEvent(QEvent* event)
{
    // The font depends on the language, so the size hint may change along with the colours.
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
