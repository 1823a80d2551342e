/*
 * Draws a text button in one of three looks and sizes it to its text. The kind, fixed at
 * construction, decides the padding, the fill, the outline and the text colour. The size hint and
 * the painting take the same face in the current language, so the text fits the width asked for.
 */
#include "ViewChangesWindow/ChangesTextButton.h"

#include "Kit/Controls/PointerLink.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

ChangesTextButton::ChangesTextButton(QString title, Kind kind, QWidget* parent)
    : QAbstractButton(parent)
    , m_kind(kind)
{
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Only the link gets this; the other kinds are shown as buttons by their fill.
    if (kind == Kind::link)
        pointerLink(this);
}

QSize ChangesTextButton::sizeHint() const
{
    const ThemeContext context = ThemeContext::of(this);
    const TextBlock block(text(), face().font(context.lang), {});
    // Text 70.3 wide gives 71 + 28 = 99 for a filled kind and 71 + 24 = 95 for a link.
    return {static_cast<int>(std::ceil(block.naturalSize().width())) + 2 * padding(), 32};
}

void ChangesTextButton::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool faded = m_kind != Kind::link && !isEnabled();
    painter.setOpacity(faded ? 0.4 : 1.0);
    // The link keeps this colour and skips the box below; the other kinds replace it.
    QColor foreground = palette.accentInk;
    if (m_kind != Kind::link) {
        const QRectF box(rect());
        QPainterPath shape;
        shape.addRoundedRect(box, 8, 8);
        const bool primary = m_kind == Kind::primary;
        painter.fillPath(shape, primary ? palette.accent : palette.secondaryFill);
        if (!primary) {
            QPainterPath border;
            // Half a pixel in, with the radius reduced to match, so the 1-wide outline stays
            // within the fill.
            border.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
            painter.strokePath(border, QPen(palette.control, 1));
        }
        foreground = primary ? QColor(Qt::white) : palette.text;
    }
    const TextBlock block(
        text(), face().font(context.lang), {.alignment = Qt::AlignHCenter, .direction = layoutDirection()});
    const double height = block.naturalSize().height();
    block.draw(painter, QRectF(0, block.centredTop(32, width()), width(), height), foreground);
}

void ChangesTextButton::changeEvent(QEvent* event)
{
    // The font depends on the language, so the width may change and the parent layout must ask for
    // the hint again.
    if (Themed::isContextChange(event))
        updateGeometry();
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
