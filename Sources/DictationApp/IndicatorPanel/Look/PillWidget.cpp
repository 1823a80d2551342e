/*
 * Paints the shadow, hairline and fill of a pill into a painter handed in by the caller, with the
 * shadow, line colour and line width chosen by the current appearance.
 */
#include "IndicatorPanel/Look/PillWidget.h"

#include "IndicatorPanel/Look/Ink.h"
#include "IndicatorPanel/Look/PillSurface.h"
#include "Kit/Drawing/Pill.h"
#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>

namespace zorvi::app {

PillWidget::PillWidget(PillOutline outline, QWidget* parent)
    : QWidget(parent)
    , m_outline(outline)
{ }

void PillWidget::setHairline(qreal dark, qreal light)
{
    m_darkLine = dark;
    m_lightLine = light;
}

bool PillWidget::isDark() const
{
    return ThemeContext::of(this).isDark();
}

void PillWidget::paintSurface(QPainter& painter, const QRectF& rect) const
{
    const bool dark = isDark();
    ShadowPainter::paint(painter, rect, m_outline.cornerRadius(rect.size()), PillSurface::shadow(dark));
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = m_outline.path(rect);
    // The line is stroked centred on the outline and the fill goes over its inner half, so a pen
    // of 2 leaves 1 standing outside the shape.
    painter.strokePath(shape, QPen(dark ? Ink::white(0.16) : Ink::black(0.25), dark ? m_darkLine : m_lightLine));
    painter.fillPath(shape, Pill::background());
    painter.restore();
}

} // namespace zorvi::app
