/*
 * Paints a fixed-size square button in layers: an optional soft fill, an outline, then a glyph
 * stroked from path data. The highlight is set at construction and decides both the fill and the
 * glyph's colour.
 */
#include "ViewChangesWindow/ChangesIconButton.h"

#include "Glyphs/DesignGlyph.h"
#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

ChangesIconButton::ChangesIconButton(std::string path, QString help, bool highlighted, QWidget* parent)
    : QAbstractButton(parent)
    , m_path(std::move(path))
    , m_highlighted(highlighted)
{
    setToolTip(help);
    setAccessibleName(help);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(32, 32);
}

void ChangesIconButton::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before any drawing, so the fill, outline and glyph all fade when disabled.
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF box(0, 0, 32, 32);
    QPainterPath shape;
    shape.addRoundedRect(box, 8, 8);
    if (m_highlighted)
        painter.fillPath(shape, palette.accentSoft);
    QPainterPath border;
    // Moved in by half the pen's width; the radius shrinks by the same half, from 8 to 7.5, to
    // follow the fill's corner.
    border.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 7.5, 7.5);
    painter.strokePath(border, QPen(palette.control, 1));
    // The glyph is the same in both directions.
    DesignGlyph(m_path).stroke(
        painter, QRectF(8.5, 8.5, 15, 15), 1.125, m_highlighted ? palette.accentInk : palette.textSecondary);
}

} // namespace zorvi::app
