/*
 * Draws a full ring and a quarter arc over it, and turns the arc with a timer. Each tick moves the
 * angle and asks for a repaint, which reads the angle. Show and hide events start and stop the
 * timer.
 */
#include "SettingsPanels/PanelKit/RingSpinner.h"

#include "Kit/Theme/Themed.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

RingSpinner::RingSpinner(double diameter, double line, ColourRole track, ColourRole arc, bool animated, QWidget* parent)
    : QWidget(parent)
    , m_diameter(diameter)
    , m_line(line)
    , m_track(track)
    , m_arc(arc)
    , m_animated(animated)
{
    // Rounded up so that a fractional diameter is not cut off: 14.5 gives a side of 15.
    const int side = static_cast<int>(std::ceil(diameter));
    setFixedSize(side, side);
    m_tick.setInterval(16);
    connect(&m_tick, &QTimer::timeout, this, [this] {
        // 8 degrees a tick makes a full turn in 45 ticks, about 720 ms at 16 ms each.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

QSize RingSpinner::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_diameter));
    return {side, side};
}

void RingSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const Palette& palette = ThemeContext::of(this).palette();
    const QRectF ring = QRectF(0, 0, m_diameter, m_diameter).adjusted(m_line / 2, m_line / 2, -m_line / 2, -m_line / 2);
    QPen pen(m_track.resolve(palette), m_line);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    // At angle 0 the arc runs clockwise from twelve to three o'clock; at 8 it starts at 82
    // degrees, a little further clockwise.
    pen.setColor(m_arc.resolve(palette));
    painter.setPen(pen);
    // Qt counts sixteenths of a degree, anticlockwise from three o'clock.
    painter.drawArc(ring, (90 - m_angle) * 16, -90 * 16);
}

void RingSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_animated)
        m_tick.start();
}

void RingSpinner::hideEvent(QHideEvent* event)
{
    // The angle is kept, so the arc carries on from where it stopped when shown again.
    m_tick.stop();
    QWidget::hideEvent(event);
}

} // namespace zorvi::app
