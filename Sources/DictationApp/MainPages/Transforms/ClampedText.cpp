/*
 * Wraps a text to the width it gets and stops after m_maxLines lines. shownLines() is the one
 * place that breaks the text; heightForWidth() counts its lines and paintEvent() draws them, so
 * the height asked for and the lines painted agree. Font and line height follow the interface
 * language, the direction follows the text.
 */
#include "MainPages/Transforms/ClampedText.h"

#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "Text/BidiText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace zorvi::app {

ClampedText::ClampedText(QString text, int maxLines, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_maxLines(maxLines)
{
    // The layout ignores the hint's width and decides the width itself; the height then follows
    // from it.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QFont ClampedText::font() const
{
    // This hides QWidget::font(), so the widget's own font plays no part in measuring or painting.
    return TextFace::style(TextStyle::caption).font(ThemeContext::of(this).lang);
}

double ClampedText::lineHeight() const
{
    return TextFace::style(TextStyle::caption).spec(ThemeContext::of(this).lang).line;
}

Qt::LayoutDirection ClampedText::direction() const
{
    return BidiText::naturalDirection(m_text.toStdString()) == TextDirection::rightToLeft ? Qt::RightToLeft
                                                                                          : Qt::LeftToRight;
}

QStringList ClampedText::shownLines(int width) const
{
    QStringList lines;
    if (m_text.isEmpty() || width <= 0)
        return lines;
    QString flat = m_text;
    // QTextLayout breaks at a line separator, not at a newline. One character replaces one, so
    // positions in flat stay right.
    flat.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flat, font());
    QTextOption option;
    option.setTextDirection(direction());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With a limit of 3 this holds once two lines are stored. The layout's own third line
        // would end at its wrap, so everything from its start is taken instead; simplified() turns
        // remaining breaks into spaces to keep it on one line.
        if (lines.size() + 1 == m_maxLines) {
            // The last line shown holds the rest, cut at its end when it does not fit.
            const QString rest = flat.mid(line.textStart()).simplified();
            lines.push_back(QFontMetricsF(font()).elidedText(rest, Qt::ElideRight, width));
            break;
        }
        lines.push_back(flat.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

int ClampedText::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(static_cast<double>(shownLines(width).size()) * lineHeight()));
}

QSize ClampedText::sizeHint() const
{
    return {200, heightForWidth(200)};
}

QSize ClampedText::minimumSizeHint() const
{
    // At least 1, since a width of 0 yields no lines and so no height.
    return {0, heightForWidth(std::max(width(), 1))};
}

void ClampedText::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const ThemeContext context = ThemeContext::of(this);
    painter.setPen(context.palette().textMuted);
    painter.setFont(font());
    const Qt::LayoutDirection textDirection = direction();
    painter.setLayoutDirection(textDirection);
    const Qt::Alignment alignment
        = (textDirection == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    double y = 0;
    for (const QString& line : shownLines(width())) {
        painter.drawText(QRectF(0, y, width(), lineHeight()), static_cast<int>(alignment), line);
        y += lineHeight();
    }
}

void ClampedText::changeEvent(QEvent* event)
{
    // Another language can bring another font and line height, and with them another height.
    if (Themed::isContextChange(event))
        updateGeometry();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
