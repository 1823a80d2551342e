/*
 * Draws a count and its label on one row from the leading edge, each centred vertically, with a
 * divider unless the line is the last. sizeHint and paintEvent build their texts with the same
 * fonts and spacing, so both must change together for the hint to match the drawing.
 */
#include "MainPages/Insights/FixLine.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

namespace {

TextBlock fixLineBlock(const QString& text, const QFont& font, const ThemeContext& context)
{
    TextBlock::Options options;
    options.direction = context.direction();
    return TextBlock(text, font, options);
}

} // namespace

FixLine::FixLine(QString count, QString label, bool last, QWidget* parent)
    : QWidget(parent)
    , m_count(std::move(count))
    , m_label(std::move(label))
    , m_last(last)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(lineHeight);
}

QSize FixLine::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    const double width
        = fixLineBlock(m_count, Typography::readexPro(18, FontWeight::semibold), context).naturalSize().width()
        + spacing
        + fixLineBlock(m_label, Typography::font(TextStyle::caption, context.lang), context).naturalSize().width();
    return {static_cast<int>(std::ceil(width)), lineHeight};
}

void FixLine::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    // The widget's direction places the two texts; the context's direction applies inside each
    // text block.
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const TextBlock count = fixLineBlock(m_count, Typography::readexPro(18, FontWeight::semibold), context);
    const TextBlock label = fixLineBlock(m_label, Typography::font(TextStyle::caption, context.lang), context);
    const QSizeF countSize = count.naturalSize();
    const QSizeF labelSize = label.naturalSize();
    const double countLeft = rightToLeft ? width() - countSize.width() : 0;
    const double labelLeft = rightToLeft ? countLeft - spacing - labelSize.width() : countSize.width() + spacing;
    count.draw(painter, QRectF(countLeft, (height() - countSize.height()) / 2, countSize.width(), countSize.height()),
        palette.text);
    label.draw(painter, QRectF(labelLeft, (height() - labelSize.height()) / 2, labelSize.width(), labelSize.height()),
        palette.textSecondary);
    if (!m_last)
        painter.fillRect(QRectF(0, height() - 1, width(), 1), palette.divider);
}

void FixLine::changeEvent(QEvent* event)
{
    // The label's font depends on the language, so a context change can alter the width as well as
    // the colours. Without updateGeometry the layout would go on using the old hint.
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
