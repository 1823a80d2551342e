/*
 * Derives the bright dot from the wall clock at each paint rather than from a counter. The timer
 * merely asks for repaints, so a late or missed tick cannot put the pattern out of step. It runs
 * between show and hide, and only when animated.
 */
#include "ViewChangesWindow/WorkingDots.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"

#include <QPainter>

namespace zorvi::app {

WorkingDots::WorkingDots(bool animate, QWidget* parent)
    : QWidget(parent)
    , m_animate(animate)
{
    setFixedSize(26, 6);
    setLayoutDirection(Qt::LeftToRight);
    m_timer.setInterval(step);
    connect(&m_timer, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

std::array<double, 3> WorkingDots::opacities(int phase)
{
    constexpr std::array<double, 3> table {1.0, 0.55, 0.25};
    std::array<double, 3> result {};
    // Adding 3 keeps the index from going negative: at phase 1, dot 0 gives (0 - 1 + 3) % 3 = 2,
    // so 0.25, while dot 1 gives 0 and is the bright one.
    for (int dot = 0; dot < 3; ++dot)
        result[static_cast<std::size_t>(dot)] = table[static_cast<std::size_t>((dot - phase + 3) % 3)];
    return result;
}

int WorkingDots::phaseAt(std::chrono::system_clock::time_point moment)
{
    // Integer division drops the unfinished step: 1000 ms / 350 ms is 2, so the phase is 2.
    const auto steps = std::chrono::duration_cast<std::chrono::milliseconds>(moment.time_since_epoch()) / step;
    return static_cast<int>(steps % 3);
}

int WorkingDots::phase() const
{
    return m_animate ? phaseAt(std::chrono::system_clock::now()) : 0;
}

void WorkingDots::paintEvent(QPaintEvent*)
{
    const QColor accent = ThemeContext::of(this).palette().accent;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::array<double, 3> levels = opacities(phase());
    for (int dot = 0; dot < 3; ++dot) {
        QColor colour = accent;
        // Scaling the accent's own alpha keeps a translucent accent translucent.
        colour.setAlphaF(static_cast<float>(accent.alphaF() * levels[static_cast<std::size_t>(dot)]));
        painter.setBrush(colour);
        painter.drawEllipse(QRectF(dot * 10.0, 0, 6, 6));
    }
}

void WorkingDots::showEvent(QShowEvent* event)
{
    if (m_animate)
        m_timer.start();
    QWidget::showEvent(event);
}

void WorkingDots::hideEvent(QHideEvent* event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

} // namespace zorvi::app
