/*
 * Paints one sample text in one of four settings, chosen by the shape. The height is fixed at
 * construction, so the length of a sample never changes the layout around it. paintEvent() fills
 * and clips the rounded box, then hands the padded area to the paint method of the shape, which
 * measures its text, centres the result vertically and draws it. Nothing measured is kept: theme,
 * language and sizes are read afresh at each paint, so a change of context needs only a repaint.
 */
#include "MainPages/Styles/ToneSampleView.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Kit/Theme/Themed.h"
#include "QtSupport/LocalText.h"
#include "Text/BidiText.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace zorvi::app {

namespace {

// Used for the size hints alone; painting works from the real width.
constexpr double sampleMinimumWidth = 120;
// The sender of the work-message sample: the same for every sample.
constexpr std::string_view sampleSender = "سامر حداد";
constexpr std::string_view sampleInitial = "س";
constexpr std::string_view sampleTime = "10:42";

// A piece of sample text: Readex Pro, a quarter of its size between lines,
// wrapped, from the right.
TextBlock sampleText(const QString& text, double size)
{
    // The space between lines grows with the size: 17 gives 4.25, 14 gives 3.5.
    return TextBlock(text, Typography::readexPro(size, FontWeight::regular),
        {.alignment = Qt::AlignLeading,
            .direction = Qt::RightToLeft,
            .wrap = TextBlock::Wrap::words,
            .lineSpacing = 0.25 * size});
}

double heightIn(const TextBlock& text, double width)
{
    // Rounded up, so that a row is never a fraction shorter than its text.
    return std::ceil(text.sizeForWidth(width).height());
}

// A rounded rectangle whose top-left and top-right corners may differ.
QPainterPath bubble(const QRectF& box, double topLeft, double topRight, double bottom)
{
    // Runs clockwise from the top edge. arcTo() takes a square of twice the radius and counts its
    // angles anticlockwise from three o'clock, so each sweep of -90 turns clockwise: the top-right
    // corner goes from 90 to 0, the bottom-right from 0 to -90. Both bottom corners share one
    // radius.
    QPainterPath path;
    path.moveTo(box.left() + topLeft, box.top());
    path.lineTo(box.right() - topRight, box.top());
    path.arcTo(box.right() - 2 * topRight, box.top(), 2 * topRight, 2 * topRight, 90, -90);
    path.lineTo(box.right(), box.bottom() - bottom);
    path.arcTo(box.right() - 2 * bottom, box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 0, -90);
    path.lineTo(box.left() + bottom, box.bottom());
    path.arcTo(box.left(), box.bottom() - 2 * bottom, 2 * bottom, 2 * bottom, 270, -90);
    path.lineTo(box.left(), box.top() + topLeft);
    path.arcTo(box.left(), box.top(), 2 * topLeft, 2 * topLeft, 180, -90);
    path.closeSubpath();
    return path;
}

void paintCard(QPainter& painter, const QRectF& card, double radius, const Palette& palette)
{
    QPainterPath shape;
    shape.addRoundedRect(card, radius, radius);
    painter.fillPath(shape, palette.window);
    QPainterPath edge;
    edge.addRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.strokePath(edge, QPen(palette.divider, 1));
}

QColor ground(ToneSamples::Shape shape, const Palette& palette)
{
    switch (shape) {
    case ToneSamples::Shape::chatBubble:
        return palette.chatBg;
    case ToneSamples::Shape::workMessage:
        return palette.sidebar;
    case ToneSamples::Shape::emailCard:
    case ToneSamples::Shape::documentLine:
        return palette.sampleBg;
    }
    // Reached only by a value that none of the cases names.
    return palette.sampleBg;
}

} // namespace

ToneSampleView::ToneSampleView(ToneSamples::Shape shape, ToneSample sample, bool big, QWidget* parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_sample(std::move(sample))
    , m_big(big)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(boxHeight(shape, big));
}

int ToneSampleView::boxHeight(ToneSamples::Shape shape, bool big)
{
    // Size is decided before shape, so the e-mail's extra height counts in the small form only.
    if (big)
        return 150;
    return shape == ToneSamples::Shape::emailCard ? 128 : 96;
}

QSize ToneSampleView::sizeHint() const
{
    return {static_cast<int>(sampleMinimumWidth), boxHeight(m_shape, m_big)};
}

QSize ToneSampleView::minimumSizeHint() const
{
    // The minimum equals the hint, so a layout does not squeeze the picture below 120 wide.
    return sizeHint();
}

void ToneSampleView::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = m_big ? 12 : 10;
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(box, ground(m_shape, palette));
    // What does not fit is cut at the box's edge.
    painter.setClipPath(box);
    const double padding = m_big ? 14 : 10;
    // A small box of 200 by 96 leaves an area of 180 by 76. The area only guides placement while
    // the clip is the box itself, so tall content runs into the padding first and is then cut
    // equally at top and bottom.
    const QRectF area = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    switch (m_shape) {
    case ToneSamples::Shape::chatBubble:
        paintChat(painter, area, palette, context.lang == Lang::ar);
        break;
    case ToneSamples::Shape::workMessage:
        paintWorkMessage(painter, area, palette);
        break;
    case ToneSamples::Shape::emailCard:
        paintEmail(painter, area, palette);
        break;
    case ToneSamples::Shape::documentLine:
        paintDocument(painter, area, palette);
        break;
    }
}

void ToneSampleView::paintChat(
    QPainter& painter, const QRectF& area, const Palette& palette, bool arabicInterface) const
{
    const double size = m_big ? 17 : 15.5;
    const double hPadding = m_big ? 13 : 11;
    const double vPadding = m_big ? 9 : 7;
    const double corner = m_big ? 14 : 12;
    constexpr double tailCorner = 4;
    // The bubble never comes closer than 12 to the trailing edge.
    const double widest = std::max(0.0, area.width() - 12 - 2 * hPadding);
    const TextBlock text = sampleText(qtText(m_sample.arabic), size);
    // The bubble hugs a short text and wraps a long one. In a small area 180 wide, widest is 180 -
    // 12 - 22 = 146: a text 90.3 wide gets 91 and a bubble of 113, while one of 300 wraps at 146
    // in a bubble of 168. Rounding up keeps a lost fraction from forcing a wrap.
    const double textWidth = std::min(widest, std::ceil(text.naturalSize().width()));
    const double textHeight = heightIn(text, textWidth);
    const QSizeF bubbleSize(textWidth + 2 * hPadding, textHeight + 2 * vPadding);
    // Only the bubble changes sides with the interface language; the text in it stays right to
    // left.
    const double x = arabicInterface ? area.right() - bubbleSize.width() : area.left();
    const QRectF shape(QPointF(x, area.center().y() - bubbleSize.height() / 2), bubbleSize);
    // The small corner faces the open side.
    painter.fillPath(
        bubble(shape, arabicInterface ? tailCorner : corner, arabicInterface ? corner : tailCorner, corner),
        palette.chatBubble);
    text.draw(painter, shape.adjusted(hPadding, vPadding, -hPadding, -vPadding), palette.text);
}

void ToneSampleView::paintWorkMessage(QPainter& painter, const QRectF& area, const Palette& palette) const
{
    constexpr double avatarSide = 26;
    constexpr double gap = 8;
    // The message gets what the avatar and the gap leave: 146 of 180.
    const double columnWidth = std::max(0.0, area.width() - avatarSide - gap);
    const TextBlock sender(
        qtText(sampleSender), Typography::readexPro(12.5, FontWeight::semibold), {.direction = Qt::RightToLeft});
    // The time is a left-to-right run isolated within a right-to-left block.
    const TextBlock time(qtText(BidiText::isolateLTR(sampleTime)), Typography::readexPro(12.5, FontWeight::regular),
        {.direction = Qt::RightToLeft});
    const TextBlock message = sampleText(qtText(m_sample.arabic), m_big ? 17 : 15);
    const QSizeF senderSize = sender.naturalSize();
    const QSizeF timeSize = time.naturalSize();
    const double headerHeight = std::ceil(std::max(senderSize.height(), timeSize.height()));
    const double messageHeight = heightIn(message, columnWidth);
    // A one-line message may be lower than the avatar, so the block is at least 26 high. A header
    // of 20 and a message of 48 make 70 with the 2 between them. Avatar and header both start at
    // its top.
    const double contentHeight = std::max(avatarSide, headerHeight + 2 + messageHeight);
    const double top = area.center().y() - contentHeight / 2;

    // From the right in both languages: the avatar, then the column.
    const QRectF avatar(area.right() - avatarSide, top, avatarSide, avatarSide);
    QPainterPath avatarShape;
    avatarShape.addRoundedRect(avatar, 6, 6);
    painter.fillPath(avatarShape, palette.accentSoft);
    const TextBlock initial(qtText(sampleInitial), Typography::readexPro(11, FontWeight::semibold),
        {.alignment = Qt::AlignHCenter, .direction = Qt::RightToLeft});
    initial.draw(painter,
        QRectF(avatar.left(), avatar.top() + initial.centredTop(avatarSide, avatarSide), avatarSide, avatarSide),
        palette.accentInk);

    const double columnRight = avatar.left() - gap;
    // Sender and time may differ in height, so each is centred on its own within the header.
    const double senderTop = top + (headerHeight - senderSize.height()) / 2;
    sender.draw(painter, QRectF(columnRight - senderSize.width(), senderTop, senderSize.width(), senderSize.height()),
        palette.text);
    // The header is laid out by hand from the right: the sender ends at the column's right edge
    // and the time ends 4 to the left of the sender. Both are drawn at their natural width.
    const double timeRight = columnRight - senderSize.width() - 4;
    time.draw(painter,
        QRectF(timeRight - timeSize.width(), top + (headerHeight - timeSize.height()) / 2, timeSize.width(),
            timeSize.height()),
        palette.textMuted);
    message.draw(
        painter, QRectF(columnRight - columnWidth, top + headerHeight + 2, columnWidth, messageHeight), palette.text);
}

void ToneSampleView::paintEmail(QPainter& painter, const QRectF& area, const Palette& palette) const
{
    // The text size is the same in both forms; the large one only gives the card more room.
    constexpr double size = 14;
    constexpr double hPadding = 11;
    constexpr double vPadding = 9;
    constexpr double spacing = 5;
    const double textWidth = std::max(0.0, area.width() - 2 * hPadding);
    // A missing greeting or sign-off keeps its row, empty.
    const TextBlock lines[] = {
        sampleText(qtText(m_sample.greeting.value_or("")), size),
        sampleText(qtText(m_sample.arabic), size),
        sampleText(qtText(m_sample.signOff.value_or("")), size),
    };
    // The rows are measured before anything is drawn, because the card lies under the text and
    // needs the full height first. Three rows of 22 make 18 + 10 + 66 = 94.
    double heights[3];
    double total = 2 * vPadding + 2 * spacing;
    for (int index = 0; index < 3; ++index) {
        heights[index] = heightIn(lines[index], textWidth);
        total += heights[index];
    }
    const QRectF card(area.left(), area.center().y() - total / 2, area.width(), total);
    paintCard(painter, card, 8, palette);
    double y = card.top() + vPadding;
    for (int index = 0; index < 3; ++index) {
        lines[index].draw(painter, QRectF(card.left() + hPadding, y, textWidth, heights[index]),
            index == 2 ? palette.textSecondary : palette.text);
        // Steps by the measured height, so a wrapped body pushes the sign-off down.
        y += heights[index] + spacing;
    }
}

void ToneSampleView::paintDocument(QPainter& painter, const QRectF& area, const Palette& palette) const
{
    constexpr double hPadding = 14;
    constexpr double vPadding = 12;
    const double textWidth = std::max(0.0, area.width() - 2 * hPadding);
    const TextBlock text = sampleText(qtText(m_sample.arabic), m_big ? 17 : 15);
    // The text's height sets the card's: a line of 20 makes a card of 44, centred in the area.
    const double textHeight = heightIn(text, textWidth);
    const double total = textHeight + 2 * vPadding;
    const QRectF card(area.left(), area.center().y() - total / 2, area.width(), total);
    paintCard(painter, card, 6, palette);
    text.draw(painter, QRectF(card.left() + hPadding, card.top() + vPadding, textWidth, textHeight), palette.text);
}

void ToneSampleView::changeEvent(QEvent* event)
{
    // Neither theme nor language enters the size, so a repaint is enough and the layout is left
    // alone.
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
