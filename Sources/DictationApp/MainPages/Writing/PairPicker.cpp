/*
 * Paints two words as the halves of one rounded control and reports clicks on them. sideAt and
 * paintEvent both split at half the width, so they must change together or a click would report
 * the wrong word. A click only emits picked and leaves m_selected alone; showing the new choice is
 * up to the owner, for instance with a new picker.
 */
#include "MainPages/Writing/PairPicker.h"

#include "Kit/Text/TextBlock.h"
#include "Kit/Text/TextFace.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

PairPicker::PairPicker(QString preferred, QString variant, Side selected, QWidget* parent)
    : QWidget(parent)
    , m_preferred(std::move(preferred))
    , m_variant(std::move(variant))
    , m_selected(selected)
{
    setFixedHeight(36);
    setMinimumWidth(10);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
}

PairPicker::Side PairPicker::sideAt(QPointF point) const
{
    // The point is rounded first: in a picker 100 wide, x = 99.6 becomes 100 and counts as
    // outside.
    if (!rect().contains(point.toPoint()))
        return Side::none;
    // The middle belongs to the preferred side: at width 100, x = 50 is preferred and 49.9 is
    // variant.
    return point.x() >= width() / 2.0 ? Side::preferred : Side::variant;
}

void PairPicker::mouseReleaseEvent(QMouseEvent* event)
{
    // Only the place of release counts, so letting go outside the control picks nothing. A release
    // on the half already selected is still reported.
    const Side side = sideAt(event->position());
    if (event->button() == Qt::LeftButton && side != Side::none)
        Q_EMIT picked(side);
}

void PairPicker::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeContext context = ThemeContext::of(this);
    const Palette& palette = context.palette();
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.save();
    // Clips the square cells to the rounded corners.
    painter.setClipPath(shape);
    const double half = width() / 2.0;
    // At width 100 the right cell spans 50 to 100 and the left one 0 to 49.5; the divider, drawn
    // later from 49.5 to 50.5, fills the gap.
    const QRectF right(half, 0, width() - half, height());
    const QRectF left(0, 0, half - 0.5, height());
    for (const auto& [cell, word, side] :
        {std::tuple {right, m_preferred, Side::preferred}, std::tuple {left, m_variant, Side::variant}}) {
        const bool chosen = side == m_selected;
        painter.fillRect(cell, chosen ? palette.accentSoft : palette.surface);
        const TextFace face = TextFace::style(TextStyle::body, chosen ? FontWeight::semibold : FontWeight::regular);
        // Both words are laid out right to left, whatever the interface language.
        const TextBlock block(
            word, face.font(context.lang), {.alignment = Qt::AlignHCenter, .direction = Qt::RightToLeft});
        block.draw(painter,
            QRectF(cell.x(), block.centredTop(cell.height(), cell.width()), cell.width(), cell.height()),
            chosen ? palette.accentInk : palette.textMuted);
    }
    painter.fillRect(QRectF(half - 0.5, 0, 1, height()), palette.control);
    // The clip must be gone before the outline is drawn, or it would cut away the outer half of
    // the pen.
    painter.restore();
    painter.setPen(QPen(palette.control, 1));
    painter.drawPath(shape);
}

} // namespace zorvi::app
