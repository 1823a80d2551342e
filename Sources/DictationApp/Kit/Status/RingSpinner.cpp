/*
 * Draws a full ring and, over it, a quarter arc whose rotation is worked out from the clock at
 * each paint. The timer only asks for repaints and holds no position, so a late or missed tick
 * makes the arc jump but never lag. followVisibility() is the one place that starts or stops the
 * timer, and setAnimate() and the show and hide events lead to it.
 */
#include "Kit/Status/RingSpinner.h"

#include "Kit/Theme/ThemeContext.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

RingSpinner::RingSpinner(Look look, bool animate, Now now, QWidget* parent)
    : QWidget(parent)
    , m_look(std::move(look))
    , m_animate(animate)
    , m_now(std::move(now))
{
    const int side = static_cast<int>(std::ceil(m_look.size));
    setFixedSize(side, side);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Set here, the direction is the spinner's own: the window's does not reach it.
    setLayoutDirection(Qt::LeftToRight);
    m_tick.setInterval(16);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
}

// The time within the turn becomes a share of 360°: 0.45 s into a turn gives 180 − 135 = 45. fmod
// keeps the sign of its input, so a time before the reference date is lifted by one turn first.
double RingSpinner::angle(TimePoint at, bool animate)
{
    if (!animate)
        return -135;
    const double turn = std::fmod(secondsSinceReferenceDate(at), turnSeconds);
    return (turn < 0 ? turn + turnSeconds : turn) / turnSeconds * 360 - 135;
}

QRectF RingSpinner::ring(double size, double line)
{
    return QRectF(line / 2, line / 2, size - line, size - line);
}

void RingSpinner::setAnimate(bool animate)
{
    if (animate == m_animate)
        return;
    m_animate = animate;
    followVisibility();
    // Stopping the timer leaves the last frame on screen, so one more paint is needed to put the
    // arc back at rest.
    update();
}

QSize RingSpinner::sizeHint() const
{
    const int side = static_cast<int>(std::ceil(m_look.size));
    return {side, side};
}

void RingSpinner::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = ring(m_look.size, m_look.line);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_look.track.resolve(palette), m_look.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawEllipse(circle);
    // Rotation acts about the painter's origin, so the ring's centre is moved there and back.
    painter.translate(circle.center());
    painter.rotate(angle(m_now(), m_animate));
    painter.translate(-circle.center());
    painter.setPen(QPen(m_look.arc.resolve(palette), m_look.line, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // Qt's angles run counter-clockwise: the quarter from three o'clock clockwise is −90°.
    painter.drawArc(circle, 0, -90 * 16);
}

void RingSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    followVisibility();
}

void RingSpinner::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    followVisibility();
}

void RingSpinner::followVisibility()
{
    // isVisible() is also false while an ancestor is hidden, so the timer rests then too.
    if (m_animate && isVisible())
        m_tick.start();
    else
        m_tick.stop();
}

} // namespace zorvi::app
