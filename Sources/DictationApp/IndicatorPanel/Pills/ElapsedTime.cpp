/*
 * Shows the time between a fixed start and the clock passed in, worked out afresh for each
 * measurement and each paint. No ticks are counted, so a late timer delays a repaint but adds no
 * lasting error. Showing the widget first waits for a second boundary and then starts the
 * repeating timer; hiding it stops that timer.
 */
#include "IndicatorPanel/Pills/ElapsedTime.h"

#include "IndicatorModel/IndicatorTimerText.h"
#include "IndicatorPanel/Look/Ink.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace zorvi::app {

ElapsedTime::ElapsedTime(TimePoint since, Now now, QWidget* parent)
    : QWidget(parent)
    , m_since(since)
    , m_now(std::move(now))
{
    setLayoutDirection(Qt::LeftToRight);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_tick.setInterval(1000);
    connect(&m_tick, &QTimer::timeout, this, [this] { update(); });
}

QFont ElapsedTime::font() const
{
    QFont font = QWidget::font();
    font.setPixelSize(13);
    // The system face's digits are all one width, so the text does not jitter.
    return font;
}

QString ElapsedTime::text() const
{
    return QString::fromStdString(IndicatorTimerText::text(secondsBetween(m_since, m_now())));
}

QSize ElapsedTime::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // Rounded up, then held to at least 30: an advance of 27.2 gives 28 and so 30, while 33.1
    // gives 34.
    return {std::max(30, static_cast<int>(std::ceil(metrics.horizontalAdvance(text())))),
        static_cast<int>(std::ceil(metrics.height()))};
}

void ElapsedTime::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(Ink::label());
    painter.drawText(rect(), Qt::AlignCenter | Qt::AlignAbsolute, text());
}

void ElapsedTime::showEvent(QShowEvent* event)
{
    // The next tick falls on the next whole second of the dictation.
    const double elapsed = std::max(0.0, secondsBetween(m_since, m_now()));
    // At 3.25 seconds the wait is 750 ms; at exactly 3 it is a full 1000. Rounding up keeps the
    // shot from being set short of the boundary.
    const int toNext = static_cast<int>(std::ceil((std::floor(elapsed) + 1 - elapsed) * 1000));
    QTimer::singleShot(toNext, this, [this] {
        // The shot is not cancelled by hiding, so without this test it would start the timer on a
        // hidden widget.
        if (isVisible()) {
            update();
            m_tick.start();
        }
    });
    QWidget::showEvent(event);
}

void ElapsedTime::hideEvent(QHideEvent* event)
{
    m_tick.stop();
    QWidget::hideEvent(event);
}

} // namespace zorvi::app
