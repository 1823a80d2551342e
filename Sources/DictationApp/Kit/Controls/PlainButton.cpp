/*
 * Shows a button as a row of child widgets over an optional painted fill and outline. The base
 * class tracks the press; its pressed and released signals lead to applyOpacity, which combines
 * that state with the opacity set by the owner.
 */
#include "Kit/Controls/PlainButton.h"

#include "Kit/Drawing/WidgetOpacity.h"
#include "Kit/Theme/ThemeContext.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

PlainButton::PlainButton(QString title, QWidget* parent)
    : QAbstractButton(parent)
    , m_row(new QHBoxLayout(this))
{
    setText(title);
    setAccessibleName(title);
    m_row->setContentsMargins(0, 0, 0, 0);
    connect(this, &QAbstractButton::pressed, this, &PlainButton::applyOpacity);
    connect(this, &QAbstractButton::released, this, &PlainButton::applyOpacity);
}

void PlainButton::add(QWidget* widget, Qt::Alignment alignment)
{
    // Mouse events then reach the button beneath, so a press on a text or symbol counts as a press
    // on the button.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_row->addWidget(widget, 0, alignment);
}

void PlainButton::setFill(ColourRole fill, double corner)
{
    m_fill = fill;
    m_corner = corner;
    update();
}

void PlainButton::setOutline(ColourRole outline)
{
    m_outline = outline;
    update();
}

void PlainButton::setOpacity(double opacity)
{
    m_opacity = opacity;
    applyOpacity();
}

double PlainButton::shownOpacity() const
{
    // Worked out from m_opacity each time, so presses do not add up: a button at 0.5 shows 0.4
    // while down and 0.5 again after release.
    return m_opacity * (isDown() ? 0.8 : 1.0);
}

void PlainButton::applyOpacity()
{
    WidgetOpacity::set(*this, shownOpacity());
}

void PlainButton::paintEvent(QPaintEvent*)
{
    if (!m_fill && !m_outline)
        return;
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    if (m_fill) {
        QPainterPath shape;
        shape.addRoundedRect(box, m_corner, m_corner);
        painter.fillPath(shape, m_fill->resolve(palette));
    }
    if (m_outline) {
        QPainterPath border;
        // Half a pixel in, the 1 px line stays inside the widget, and the radius shrinks by the
        // same half to run along the fill's edge.
        border.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_corner - 0.5, m_corner - 0.5);
        painter.strokePath(border, QPen(m_outline->resolve(palette), 1));
    }
}

} // namespace zorvi::app
