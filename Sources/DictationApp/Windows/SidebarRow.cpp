/*
 * Draws a sidebar row by hand: the raised background when selected, then the symbol, then the
 * title, with the sides swapped for right-to-left languages. The title's natural width and the
 * room beside the symbol give one scale factor, used both for painting and for titleScale, so the
 * reported value is the one drawn. The language decides the font, so a context change asks for new
 * geometry as well as a repaint.
 */
#include "Windows/SidebarRow.h"

#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Drawing/SystemSymbol.h"
#include "Kit/Text/TextBlock.h"
#include "Kit/Text/Typography.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

namespace {

constexpr double sidebarRowPadding = 10;
constexpr double sidebarRowSpacing = 10;
constexpr double sidebarIconFrame = 18;
constexpr double sidebarIconSize = 14.5;
constexpr double sidebarRowCorner = 8;
constexpr double sidebarLeastScale = 0.85;

} // namespace

SidebarRow::SidebarRow(QString title, std::string icon, bool selected, QWidget* parent)
    : QAbstractButton(parent)
    , m_icon(std::move(icon))
    , m_selected(selected)
{
    setText(title);
    setAccessibleName(title);
    setFixedHeight(rowHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The row can be reached with Tab, but a click does not move the focus to it.
    setFocusPolicy(Qt::TabFocus);
}

// What both paddings, the symbol's frame and the gap leave: a row 200 wide has 200 - 20 - 18 - 10
// = 152. A very narrow row gives 0 instead of a negative width.
double SidebarRow::titleWidth() const
{
    return std::max(0.0, width() - 2 * sidebarRowPadding - sidebarIconFrame - sidebarRowSpacing);
}

QFont SidebarRow::titleFont() const
{
    return Typography::font(m_selected ? TextStyle::navItemSelected : TextStyle::navItem, ThemeContext::of(this).lang);
}

double SidebarRow::titleScale() const
{
    return scaleFor(TextBlock(text(), titleFont(), {}).naturalSize().width());
}

double SidebarRow::scaleFor(double natural) const
{
    const double room = titleWidth();
    if (natural <= room || natural <= 0)
        return 1;
    return std::max(sidebarLeastScale, room / natural);
}

QSize SidebarRow::sizeHint() const
{
    const Lang lang = ThemeContext::of(this).lang;
    // Measured in the selected font whatever the state, so that the hint does not depend on the
    // selection.
    const double title
        = TextBlock(text(), Typography::font(TextStyle::navItemSelected, lang), {}).naturalSize().width();
    return {
        static_cast<int>(std::ceil(2 * sidebarRowPadding + sidebarIconFrame + sidebarRowSpacing + title)), rowHeight};
}

// Counts no room for the title, only 2 × 10 + 18 = 38.
QSize SidebarRow::minimumSizeHint() const
{
    return {static_cast<int>(2 * sidebarRowPadding + sidebarIconFrame), rowHeight};
}

void SidebarRow::paintEvent(QPaintEvent*)
{
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(rect());
    if (m_selected) {
        ShadowPainter::paint(painter, frame, sidebarRowCorner, Shadow {QColor(0, 0, 0, 10), 1, QPointF(0, 1)});
        QPainterPath shape;
        shape.addRoundedRect(frame, sidebarRowCorner, sidebarRowCorner);
        painter.fillPath(shape, palette.sidebarSelected);
        QPainterPath edge;
        // A one-pixel line is centred on its path, so the path runs half a pixel inside the row to
        // keep the line from being clipped; the radius shrinks by the same half.
        edge.addRoundedRect(frame.adjusted(0.5, 0.5, -0.5, -0.5), sidebarRowCorner - 0.5, sidebarRowCorner - 0.5);
        painter.strokePath(edge, QPen(palette.divider, 1));
    }
    const bool rightToLeft = context.direction() == Qt::RightToLeft;
    const double iconX = rightToLeft ? width() - sidebarRowPadding - sidebarIconFrame : sidebarRowPadding;
    const QRectF iconFrame(iconX + (sidebarIconFrame - sidebarIconSize) / 2, (height() - sidebarIconSize) / 2,
        sidebarIconSize, sidebarIconSize);
    SystemSymbol::paint(painter, iconFrame, m_icon, m_selected ? palette.accentInk : palette.textSecondary);

    // Shrunk by scaling the drawing, not by a smaller font: fonts come in
    // whole pixels only, and the next whole size down would shrink a title
    // that needs a few per cent by a seventh.
    const TextBlock title(
        text(), titleFont(), {.direction = context.direction(), .overflow = TextBlock::Overflow::elideEnd});
    // One layout of the title gives both its height and how far it shrinks.
    const QSizeF natural = title.naturalSize();
    const double scale = scaleFor(natural.width());
    const double room = titleWidth();
    const double titleX = rightToLeft ? sidebarRowPadding : sidebarRowPadding + sidebarIconFrame + sidebarRowSpacing;
    const double textHeight = natural.height();
    // The origin moves to the title's leading edge at mid-height before scaling, so shrinking
    // leaves both in place.
    painter.translate(rightToLeft ? titleX + room : titleX, height() / 2.0);
    painter.scale(scale, scale);
    // In scaled units the room is wider: 152 / 0.95 = 160, just the natural width, so nothing is
    // cut.
    const double drawnWidth = room / scale;
    title.draw(painter,
        QRectF(rightToLeft ? -drawnWidth : 0, title.centredTop(height() / scale, drawnWidth) - height() / scale / 2,
            drawnWidth, textHeight),
        palette.text);
}

void SidebarRow::changeEvent(QEvent* event)
{
    if (Themed::isContextChange(event)) {
        updateGeometry();
        update();
    }
    QAbstractButton::changeEvent(event);
}

} // namespace zorvi::app
