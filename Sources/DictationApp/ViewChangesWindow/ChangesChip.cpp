/*
 * Draws a button as text inside a rounded outline and sizes it to that text. The size hint and the
 * painting build the same text block from the same font, so the reserved width matches what is
 * drawn. Language, palette and direction are read when they are needed, not stored.
 */
#include "ViewChangesWindow/ChangesChip.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr int changesChipPadding = 11;
constexpr int changesChipHeight = 28;

QFont changesChipFont(Lang lang)
{
    return TextFace::fixed(12.5, 13.5, FontWeight::regular).font(lang);
}

} // namespace

ChangesChip::ChangesChip(QString title, QWidget* parent)
    : QAbstractButton(parent)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    pointerLink(this);
}

QSize ChangesChip::sizeHint() const
{
    const TextBlock block(text(), changesChipFont(ThemeContext::of(this).lang), {});
    // Rounded up so that a fraction of a pixel never cuts the text: a text 60.2 wide gives 61 + 22
    // = 83.
    return {static_cast<int>(std::ceil(block.naturalSize().width())) + 2 * changesChipPadding, changesChipHeight};
}

void ChangesChip::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    // Half a pixel inwards, the 1-wide pen stays inside the widget. At height 28 the outline is 27
    // high, so radius 13.5 makes both ends half circles.
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 13.5, 13.5);
    QPen pen(palette.control, 1);
    pen.setMiterLimit(10);
    painter.strokePath(outline, pen);
    const TextBlock block(
        text(), changesChipFont(context.lang), {.alignment = Qt::AlignHCenter, .direction = layoutDirection()});
    const double height = block.naturalSize().height();
    block.draw(painter, QRectF(0, block.centredTop(changesChipHeight, width()), width(), height), palette.text);
}

} // namespace zorvi::app
