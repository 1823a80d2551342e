/*
 * Measures and paints one text through a TextBlock that is built afresh for each call, so size
 * hints and painting rest on the same settings. The look and the language are fixed at
 * construction and choose font, side and wrapping; only the opacity changes later. Single lines
 * with a width limit are shortened at paint time to the width the widget really has, while the
 * whole text stays in m_text.
 */
#include "IndicatorPanel/Look/PillText.h"

#include "Kit/Text/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

PillText::PillText(QString text, Lang lang, Look look, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_lang(lang)
    , m_look(std::move(look))
{
    // The widget runs right to left only for Arabic without leftToRight. side() and the fallback
    // in paragraph() read this direction back, so it also decides where the text stands.
    setLayoutDirection(m_look.leftToRight || m_lang != Lang::ar ? Qt::LeftToRight : Qt::RightToLeft);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(m_look.wraps ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (m_look.wraps) {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
    }
}

void PillText::setOpacity(double opacity)
{
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    update();
}

QFont PillText::font() const
{
    return Typography::readexPro(m_lang == Lang::ar ? m_look.arabicSize : m_look.englishSize, m_look.weight);
}

Qt::Alignment PillText::side() const
{
    return Qt::AlignAbsolute | (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft);
}

Qt::LayoutDirection PillText::paragraph(const QString& text) const
{
    // A text takes the direction of its own first strong letter (a service
    // message in English stays English in the Arabic interface), while it
    // keeps to the interface's leading side.
    if (m_look.leftToRight)
        return Qt::LeftToRight;
    // Letters between an isolate mark and its closing mark don't count. With an isolated English
    // word before Arabic text, the count goes to 1, the word is passed over, the count returns to
    // 0 and the Arabic letter decides: right to left.
    int isolated = 0;
    for (const QChar c : text) {
        switch (c.direction()) {
        case QChar::DirLRI:
        case QChar::DirRLI:
        case QChar::DirFSI:
            ++isolated;
            break;
        case QChar::DirPDI:
            // A stray closing mark must not take the count below zero, or later letters would no
            // longer be seen as outside.
            isolated = std::max(0, isolated - 1);
            break;
        case QChar::DirL:
            if (isolated == 0)
                return Qt::LeftToRight;
            break;
        case QChar::DirR:
        case QChar::DirAL:
            if (isolated == 0)
                return Qt::RightToLeft;
            break;
        default:
            break;
        }
    }
    return layoutDirection();
}

TextBlock PillText::block() const
{
    return TextBlock(m_text, font(),
        {.alignment = side(),
            .direction = paragraph(m_text),
            .wrap = m_look.wraps ? TextBlock::Wrap::words : TextBlock::Wrap::none,
            .overflow = TextBlock::Overflow::clip,
            .lineSpacing = m_look.lineSpacing,
            .line = m_look.strikeThrough ? TextBlock::Line::strikeThrough : TextBlock::Line::none,
            .lineColour = m_look.strikeColour,
            .tabularDigits = m_look.leftToRight});
}

QString PillText::shown(int width) const
{
    if (m_look.wraps || m_look.maxWidth <= 0)
        return m_text;
    return QFontMetricsF(font()).elidedText(m_text, m_look.elide, width);
}

QSize PillText::sizeHint() const
{
    const QSizeF natural = block().naturalSize();
    // Rounded up, as a width of 80.2 cut to 80 could clip the last letter.
    int width = static_cast<int>(std::ceil(natural.width()));
    if (m_look.maxWidth > 0)
        width = std::min(width, m_look.maxWidth);
    return {width, static_cast<int>(std::ceil(natural.height()))};
}

QSize PillText::minimumSizeHint() const
{
    if (m_look.wraps)
        return {40, heightForWidth(40)};
    return sizeHint();
}

int PillText::heightForWidth(int width) const
{
    return static_cast<int>(std::ceil(block().sizeForWidth(width).height()));
}

void PillText::paintEvent(QPaintEvent*)
{
    if (m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QString text = shown(width());
    // Text that was shortened needs a block of its own, whose direction comes from the letters
    // that remain.
    const TextBlock drawn = text == m_text
        ? block()
        : TextBlock(text, font(),
            {.alignment = side(),
                .direction = paragraph(text),
                .line = m_look.strikeThrough ? TextBlock::Line::strikeThrough : TextBlock::Line::none,
                .lineColour = m_look.strikeColour});
    const double height = drawn.sizeForWidth(width()).height();
    drawn.draw(
        painter, QRectF(0, std::round(drawn.centredTop(this->height(), width())), width(), height), m_look.colour);
}

} // namespace zorvi::app
