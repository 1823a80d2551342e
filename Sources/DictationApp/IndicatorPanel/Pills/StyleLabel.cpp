/*
 * Paints one line of text on a rounded plate that is as wide as the text needs, up to a limit.
 * Measuring and painting use the same font and padding, and must keep doing so, or text that fits
 * would be cut.
 */
#include "IndicatorPanel/Pills/StyleLabel.h"

#include "IndicatorPanel/Look/Ink.h"
#include "Kit/Text/ElidedText.h"
#include "Kit/Text/Typography.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr int styleLabelPadding = 9;
// With 9 of padding on both sides, the hint is never wider than 178.
constexpr int styleLabelMaxText = 160;

} // namespace

StyleLabel::StyleLabel(QString text, Lang lang, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
    , m_lang(lang)
{
    setLayoutDirection(lang == Lang::ar ? Qt::RightToLeft : Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont StyleLabel::font() const
{
    return Typography::readexPro(m_lang == Lang::ar ? 13.5 : 12.5, FontWeight::regular);
}

QSize StyleLabel::sizeHint() const
{
    const double text = std::min<double>(QFontMetricsF(font()).horizontalAdvance(m_text), styleLabelMaxText);
    // Rounded up so the text area is not a fraction too narrow: 57.3 gives 58 + 18 = 76.
    return {static_cast<int>(std::ceil(text)) + 2 * styleLabelPadding, 24};
}

void StyleLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Ink::control());
    // A radius of half the height makes both ends semicircles.
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    painter.setFont(font());
    painter.setPen(Ink::label());
    const QRect textArea = rect().adjusted(styleLabelPadding, 0, -styleLabelPadding, 0);
    // A text of 200 in a label at its hinted width has 160 to fit into, so it is shortened here.
    const QString shown = ElidedText::cut(m_text, QFontMetricsF(font()), textArea.width());
    painter.drawText(textArea, Qt::AlignVCenter | Qt::AlignLeading, shown);
}

} // namespace zorvi::app
