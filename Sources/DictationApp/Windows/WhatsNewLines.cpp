/*
 * Draws a list of dotted lines, each wrapped to the widget's width, with the dot on the right in a
 * right-to-left layout. The row heights come from one function for both heightForWidth and
 * painting, and both use the same text block, so the height asked for matches the rows drawn.
 */
#include "Windows/WhatsNewLines.h"

#include "Kit/Text/ExactFont.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// Between two lines, the dot's frame, and between the dot's frame and the text.
constexpr double lineGap = 12;
constexpr double dotFrame = 14;
constexpr double dotGap = 10;
constexpr double dotSide = 6;

double lineSize(Lang lang)
{
    return lang == Lang::ar ? 15.5 : 14;
}

// How far the dot sits below the line's top, on the first line of text.
double dotDrop(Lang lang)
{
    return lang == Lang::ar ? 11 : 8;
}

// 1.55 × the size from line to line, whatever the face's natural height.
double lineSpacing(Lang lang)
{
    const double size = lineSize(lang);
    // At size 14 lines should advance by 21.7; only what the natural line lacks of that is
    // returned, and 0 when it is already taller.
    return std::max(0.0, 1.55 * size - ExactFont::naturalLine(size));
}

} // namespace

WhatsNewLines::WhatsNewLines(std::vector<QString> lines, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_lines(std::move(lines))
    , m_lang(lang)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Layouts ask heightForWidth only when the policy says so; without this, wrapped lines would
    // not get their height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

TextBlock WhatsNewLines::block(const QString& line) const
{
    const double size = lineSize(m_lang);
    const TextSpec spec {size, FontWeight::regular, 1.25 * size + lineSpacing(m_lang)};
    return TextBlock(line, TextFace {spec, spec}.font(m_lang),
        TextBlock::Options {
            .alignment = Qt::AlignLeading,
            .direction = layoutDirection(),
            .wrap = TextBlock::Wrap::words,
            .lineSpacing = spec.lineSpacing(),
        });
}

// The dot's frame and gap take 24; a widget narrower than that still gets a positive width to wrap
// in.
double WhatsNewLines::textWidth(double width) const
{
    return std::max(1.0, width - dotFrame - dotGap);
}

std::vector<double> WhatsNewLines::heights(double width) const
{
    std::vector<double> result;
    result.reserve(m_lines.size());
    const double inset = lineSpacing(m_lang);
    const double dotRow = dotDrop(m_lang) + dotSide;
    for (const QString& line : m_lines)
        result.push_back(std::max(dotRow, block(line).sizeForWidth(textWidth(width)).height() + inset));
    return result;
}

int WhatsNewLines::heightForWidth(int width) const
{
    const std::vector<double> rows = heights(width);
    double total = 0;
    for (const double row : rows)
        total += row;
    // Gaps lie only between rows, so three rows add 2 × 12 = 24. The size is unsigned, and without
    // the test an empty list would wrap round to a huge count.
    if (!rows.empty())
        total += lineGap * static_cast<double>(rows.size() - 1);
    return static_cast<int>(std::ceil(total));
}

QSize WhatsNewLines::sizeHint() const
{
    // The floor of 100 keeps a very narrow widget from asking for the height of text wrapped
    // almost letter by letter.
    const int width = std::max(this->width(), 100);
    return {width, heightForWidth(width)};
}

void WhatsNewLines::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const double width = this->width();
    const double text = textWidth(width);
    // heights adds the whole line spacing to the text; half of it goes above the text here, which
    // leaves the other half below.
    const double inset = lineSpacing(m_lang) / 2;
    const double drop = dotDrop(m_lang);
    const std::vector<double> rows = heights(width);
    double top = 0;
    for (std::size_t index = 0; index < m_lines.size(); ++index) {
        const double dotLeft = rightToLeft ? width - dotFrame : 0;
        painter.setPen(Qt::NoPen);
        painter.setBrush(context.palette().accent);
        painter.drawEllipse(QRectF(dotLeft + (dotFrame - dotSide) / 2, top + drop, dotSide, dotSide));
        const double textLeft = rightToLeft ? 0 : dotFrame + dotGap;
        block(m_lines[index]).draw(painter, QRectF(textLeft, top + inset, text, rows[index]), context.palette().text);
        // Must advance by the same row height and gap that heightForWidth adds up, or the last
        // rows would leave the widget.
        top += rows[index] + lineGap;
    }
}

} // namespace zorvi::app
