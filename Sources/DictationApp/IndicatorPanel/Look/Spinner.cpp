/*
 * Repaints on a 16 ms timer that runs from show to hide, and takes the arc's angle from the clock
 * handed in, not from a count of ticks, so late ticks don't slow the turn.
 */
#include "IndicatorPanel/Look/Spinner.h"

#include "IndicatorPanel/Look/Ink.h"

#include <QPainter>
#include <cmath>

namespace zorvi::app {

Spinner::Spinner(Now now, QWidget* parent)
    : QWidget(parent)
    , m_now(std::move(now))
{
    setFixedSize(11, 11);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tick.setInterval(16);
    m_tick.setTimerType(Qt::PreciseTimer);
    connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
}

double Spinner::angle(TimePoint at)
{
    // fmod keeps the sign, so moments before the reference date are lifted by a full 0.8. One
    // second gives 0.2, a quarter of the turn: 90 - 135 = -45 degrees.
    const double turn = std::fmod(secondsSinceReferenceDate(at), 0.8);
    return (turn < 0 ? turn + 0.8 : turn) / 0.8 * 360 - 135;
}

void Spinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor faint = Ink::accentText();
    faint.setAlphaF(0.3F);
    const QRectF ring = QRectF(rect()).adjusted(0.9, 0.9, -0.9, -0.9);
    painter.setPen(QPen(faint, 1.8));
    painter.drawEllipse(ring);
    // Shifting there and back makes the centre the pivot.
    painter.translate(QRectF(rect()).center());
    painter.rotate(angle(m_now()));
    painter.translate(-QRectF(rect()).center());
    painter.setPen(QPen(Ink::accentText(), 1.8, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    // The path starts at three o'clock and runs clockwise for a quarter turn.
    painter.drawArc(ring, 0, -90 * 16);
}

void Spinner::showEvent(QShowEvent* event)
{
    m_tick.start();
    QWidget::showEvent(event);
}

void Spinner::hideEvent(QHideEvent* event)
{
    m_tick.stop();
    QWidget::hideEvent(event);
}

} // namespace zorvi::app
