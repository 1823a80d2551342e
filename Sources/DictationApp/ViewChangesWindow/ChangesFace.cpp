/*
 * Paints an illustration clipped to a rounded square of fixed size, choosing its light or dark
 * form at paint time.
 */
#include "ViewChangesWindow/ChangesFace.h"

#include "Kit/Drawing/Illustration.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

ChangesFace::ChangesFace(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(96, 96);
}

void ChangesFace::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 20, 20);
    // Must be set before the illustration is painted, since a clip affects later drawing only.
    painter.setClipPath(shape);
    Illustration::paintFace(painter, QRectF(rect()), ThemeContext::of(this).isDark());
}

} // namespace zorvi::app
