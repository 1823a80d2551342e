/*
 * Measures and paints a block of text with `QTextLayout`, wrapped or on unwrapped lines, with an
 * optional underline or strike-through. `sizeForWidth` and `draw` both take their text from
 * `shownText` and their lines from `layOut`, so the same width gives the same lines when measuring
 * and when painting. Each call builds its own layout and keeps nothing for the next.
 */
#include "Kit/TextBlock.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double unboundedTextWidth = 1e6;

} // namespace

TextBlock::TextBlock(QString text, QFont font, Options options, QList<QTextLayout::FormatRange> formats)
    : m_text(std::move(text))
    , m_font(std::move(font))
    , m_options(options)
    , m_formats(std::move(formats))
{
    // Line breaks of any kind become the layout's own paragraph separator.
    m_text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    // This must follow the replacement of the pair: "a\r\nb" then gives a single break and leaves
    // no carriage return in the text.
    m_text.replace(QLatin1Char('\n'), QChar::LineSeparator);
}

void TextBlock::layOut(QTextLayout& layout, const QString& text, double width) const
{
    layout.setText(text);
    layout.setFont(m_font);
    QTextOption option;
    option.setTextDirection(m_options.direction);
    // The layout takes left and right literally: leading and trailing are resolved here.
    option.setAlignment(QStyle::visualAlignment(m_options.direction, m_options.alignment));
    // Wrapping breaks inside a word when the word alone is wider than the line, so it does not run
    // past the width.
    option.setWrapMode(m_options.wrap == Wrap::words ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.setFormats(m_formats);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    double y = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height() + m_options.lineSpacing;
    }
    layout.endLayout();
}

QString TextBlock::shownText(double width) const
{
    if (m_options.overflow != Overflow::elideEnd || m_options.wrap == Wrap::words)
        return m_text;
    const QFontMetricsF metrics(m_font);
    if (metrics.horizontalAdvance(m_text) <= width)
        return m_text;
    return metrics.elidedText(m_text, Qt::ElideRight, width);
}

QSizeF TextBlock::naturalSize() const
{
    QTextLayout layout;
    // Wrapping is turned off in a copy, so this block's options stay as they are. The full text is
    // measured here, not an elided one.
    TextBlock unwrapped = *this;
    unwrapped.m_options.wrap = Wrap::none;
    unwrapped.layOut(layout, m_text, unboundedTextWidth);
    double width = 0;
    double height = 0;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        width = std::max(width, line.naturalTextWidth());
        height = line.y() + line.height();
    }
    if (layout.lineCount() == 0)
        height = QFontMetricsF(m_font).height();
    return {std::ceil(width), std::ceil(height)};
}

QSizeF TextBlock::sizeForWidth(double width) const
{
    QTextLayout layout;
    layOut(layout, shownText(width), width);
    double used = 0;
    double height = 0;
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        used = std::max(used, line.naturalTextWidth());
        height = line.y() + line.height();
    }
    // A layout without lines still takes up one line of the font's height.
    if (layout.lineCount() == 0)
        height = QFontMetricsF(m_font).height();
    // Rounding up keeps the text from being cut by a fraction, but the result stays within the
    // width: 80.2 used gives 81 in a width of 200, and 80.5 in a width of 80.5.
    return {std::min(width, std::ceil(used)), std::ceil(height)};
}

double TextBlock::firstBaseline() const
{
    return QFontMetricsF(m_font).ascent();
}

void TextBlock::draw(QPainter& painter, const QRectF& rect, const QColor& colour) const
{
    QTextLayout layout;
    const QString text = shownText(rect.width());
    layOut(layout, text, rect.width());
    painter.save();
    painter.setPen(colour);
    layout.draw(&painter, rect.topLeft());
    if (m_options.line != Line::none) {
        const QFontMetricsF metrics(m_font);
        const double thickness = std::max(1.0, metrics.lineWidth());
        painter.setPen(QPen(m_options.lineColour, thickness, Qt::SolidLine, Qt::FlatCap));
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            // The natural rectangle covers the text itself, where its alignment put it, so the
            // rule does not run across the empty rest of the line.
            const QRectF ink = line.naturalTextRect().translated(rect.topLeft());
            const double baseline = ink.top() + line.ascent();
            // Both metrics are distances from the baseline, and y grows downwards: with the
            // baseline at 20, a strike-out position of 5 draws at 15 and an underline position of
            // 2 at 22.
            const double y = m_options.line == Line::strikeThrough ? baseline - metrics.strikeOutPos()
                                                                   : baseline + metrics.underlinePos();
            painter.drawLine(QPointF(ink.left(), y), QPointF(ink.right(), y));
        }
    }
    painter.restore();
}

} // namespace zorvi::app
