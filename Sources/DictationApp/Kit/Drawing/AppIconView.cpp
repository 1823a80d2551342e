/*
 * Loads the icon image once, at construction, and paints it centred over a fixed square widget, so
 * that its margin falls outside and is clipped.
 */
#include "Kit/Drawing/AppIconView.h"

#include "Glyphs/BrandMark.h"
#include "Kit/Drawing/ShadowPainter.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

AppIconView::AppIconView(double side, std::optional<Shadow> shadow, QWidget* parent)
    : QWidget(parent)
    , m_side(side)
    , m_shadow(shadow)
    , m_image(BrandMark::appIconImage(imagePoints(side)))
{
    const int frame = static_cast<int>(std::ceil(side));
    setFixedSize(frame, frame);
}

void AppIconView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(0, 0, m_side, m_side);
    if (m_shadow)
        ShadowPainter::paint(painter, frame, m_side * 7.5 / 32, *m_shadow);
    const double points = imagePoints(m_side);
    // For a side of 824 the image is 1024 wide and the margin 100, so drawing starts at -100.
    const double margin = (points - m_side) / 2;
    painter.drawImage(QRectF(-margin, -margin, points, points), m_image);
}

} // namespace zorvi::app
