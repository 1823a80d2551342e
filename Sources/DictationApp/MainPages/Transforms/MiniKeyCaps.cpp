/*
 * Draws a row of small key caps from left to right, one for each string. widths() measures the
 * caps for both sizeHint() and paintEvent(), with the font that also draws them, so the fixed size
 * fits what is painted.
 */
#include "MainPages/Transforms/MiniKeyCaps.h"

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double capGap = 3;
constexpr double capPadding = 5;
constexpr double capMinWidth = 20;
constexpr double capHeight = 22;
constexpr double capCorner = 5;

QFont capFont()
{
    return TextFace::fixed(12, FontWeight::regular).font(Lang::en);
}

} // namespace

MiniKeyCaps::MiniKeyCaps(QStringList caps, QWidget* parent)
    : QWidget(parent)
    , m_caps(std::move(caps))
{
    // Set here rather than inherited, so a right-to-left interface does not change it.
    setLayoutDirection(Qt::LeftToRight);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QList<double> MiniKeyCaps::widths() const
{
    const QFontMetricsF metrics(capFont());
    QList<double> widths;
    // A label 7.2 wide would need 8 + 10 = 18 and gets the minimum of 20; one of 31.4 gets 42.
    for (const QString& cap : m_caps)
        widths.push_back(std::max(capMinWidth, std::ceil(metrics.horizontalAdvance(cap)) + 2 * capPadding));
    return widths;
}

QSize MiniKeyCaps::sizeHint() const
{
    if (m_caps.isEmpty())
        return {0, 0};
    double width = 0;
    for (const double each : widths())
        width += each;
    // Gaps lie only between caps, so there is one fewer than caps; the early return keeps that
    // from being -1. Caps of 20 and 42 make 65.
    width += capGap * static_cast<double>(m_caps.size() - 1);
    // One more for the lip under the caps.
    return {static_cast<int>(std::ceil(width)), static_cast<int>(capHeight) + 1};
}

void MiniKeyCaps::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = ThemeContext::of(this).palette();
    painter.setFont(capFont());
    const QList<double> capWidths = widths();
    double x = 0;
    for (qsizetype index = 0; index < m_caps.size(); ++index) {
        // Half a pixel in on each side keeps the 1 wide outline within the cap's own width.
        const QRectF cap(x + 0.5, 0.5, capWidths[index] - 1, capHeight - 1);
        QPainterPath shape;
        shape.addRoundedRect(cap, capCorner, capCorner);
        painter.setPen(Qt::NoPen);
        painter.setBrush(palette.control);
        // The lip is the same shape one lower, painted first so that the face covers all but its
        // bottom edge.
        painter.drawPath(shape.translated(0, 1));
        painter.setBrush(palette.window);
        painter.drawPath(shape);
        painter.setPen(QPen(palette.control, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
        painter.setPen(palette.textSecondary);
        painter.drawText(cap, Qt::AlignCenter, m_caps[index]);
        x += capWidths[index] + capGap;
    }
}

} // namespace zorvi::app
