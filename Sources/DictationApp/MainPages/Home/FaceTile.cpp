/*
 * Paints the face illustration over the whole widget, cut to rounded corners, and picks its light
 * or dark variant at each paint.
 */
#include "MainPages/Home/FaceTile.h"

#include "Kit/Drawing/Illustration.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

FaceTile::FaceTile(int side, double corner, QWidget* parent)
    : QWidget(parent)
    , m_corner(corner)
{
    setFixedSize(side, side);
}

void FaceTile::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_corner, m_corner);
    // The clip has to be set before the picture is painted, as it affects only later drawing.
    painter.setClipPath(clip);
    Illustration::paintFace(painter, QRectF(rect()), ThemeContext::of(this).isDark());
}

} // namespace zorvi::app
