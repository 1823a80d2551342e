/*
 * Paints a shadow, a fill and an outline behind a layout's content, in that order. The widget's
 * rectangle less shadowMargins is the shape, and applyMargins gives the layout the same margins
 * plus the padding, which keeps the content inside the shape. Changes to shadow, padding or
 * direction therefore go through applyMargins.
 */
#include "Kit/Drawing/RoundedBox.h"

#include "Kit/Drawing/ShadowPainter.h"
#include "Kit/Theme/Themed.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace zorvi::app {

RoundedBox::RoundedBox(ColourRole fill, double corner, QWidget* parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_corner(corner)
{ }

void RoundedBox::setFill(ColourRole fill)
{
    m_fill = fill;
    update();
}

void RoundedBox::setOutline(ColourRole colour, double width)
{
    // The outline is drawn inside the shape and takes no layout room; padding has to leave space
    // for it.
    m_outline = colour;
    m_outlineWidth = width;
    update();
}

void RoundedBox::setShadow(std::optional<Shadow> shadow)
{
    m_shadow = shadow;
    applyMargins();
    update();
}

void RoundedBox::setPadding(LogicalMargins padding)
{
    m_padding = padding;
    applyMargins();
}

QMargins RoundedBox::shadowMargins() const
{
    if (!m_shadow)
        return {};
    const double reach = ShadowPainter::reach(*m_shadow);
    // The offset moves room from one side to the other. Radius 4 with offset (0, 1) has a reach of
    // 7, giving 6 above, 8 below and 7 at each side. An offset beyond the reach would make a side
    // negative, hence the clamp to zero.
    const auto side = [&](double offset) { return static_cast<int>(std::ceil(std::max(0.0, reach + offset))); };
    return {side(-m_shadow->offset.x()), side(-m_shadow->offset.y()), side(m_shadow->offset.x()),
        side(m_shadow->offset.y())};
}

QRectF RoundedBox::shapeRect() const
{
    return QRectF(rect().marginsRemoved(shadowMargins()));
}

void RoundedBox::applyMargins()
{
    // This replaces margins set directly on the layout, so use setPadding instead.
    if (layout() != nullptr)
        layout()->setContentsMargins(m_padding.resolve(layoutDirection()) + shadowMargins());
}

void RoundedBox::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape = shapeRect();
    if (m_shadow)
        ShadowPainter::paint(painter, shape, m_corner, *m_shadow);
    QPainterPath body;
    body.addRoundedRect(shape, m_corner, m_corner);
    painter.fillPath(body, m_fill.resolve(palette));
    const QColor outline = m_outline.resolve(palette);
    if (m_outlineWidth > 0 && outline.alpha() > 0) {
        // Half the line width inward keeps the stroke within the shape, and the smaller corner
        // keeps the two curves concentric.
        const double inset = m_outlineWidth / 2;
        QPainterPath edge;
        edge.addRoundedRect(shape.adjusted(inset, inset, -inset, -inset), m_corner - inset, m_corner - inset);
        painter.strokePath(edge, QPen(outline, m_outlineWidth));
    }
}

bool RoundedBox::event(QEvent* event)
{
    // Padding and shadow set before the layout was made reach it here, before
    // the box is first measured or shown: otherwise the layout would keep its
    // style's margins and the content would spill past the shape.
    if (event->type() == QEvent::Polish)
        applyMargins();
    return QWidget::event(event);
}

void RoundedBox::changeEvent(QEvent* event)
{
    // Logical padding resolves to other physical sides when the direction flips.
    if (event->type() == QEvent::LayoutDirectionChange)
        applyMargins();
    if (Themed::isContextChange(event))
        update();
    QWidget::changeEvent(event);
}

} // namespace zorvi::app
