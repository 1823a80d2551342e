/*
 * Draws a row of equal bars and lights as many as the current level calls for. The level comes
 * from a callback that is called whenever the lit count is asked for, so nothing is cached between
 * paints. The callback must be set, since it is called without a check.
 */
#include "OnboardingWindow/Steps/StepMeter.h"

#include "Kit/Theme/Palette.h"
#include "Kit/Theme/ThemeContext.h"
#include "Onboarding/MicStepMeter.h"

#include <QPainter>
#include <QPainterPath>

namespace zorvi::app {

StepMeter::StepMeter(std::function<double()> level, QWidget* parent)
    : QWidget(parent)
    , m_level(std::move(level))
{
    setFixedHeight(22);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int StepMeter::litBars() const
{
    return MicStepMeter::litBars(m_level());
}

void StepMeter::paintEvent(QPaintEvent*)
{
    const Palette& palette = ThemeContext::of(this).palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    constexpr double spacing = 3;
    constexpr double barHeight = 18;
    const int lit = litBars();
    // The gaps lie only between bars, one fewer than the bars. With 24 bars and a width of 200
    // that gives (200 - 3 * 23) / 24, about 5.46 for each bar.
    const double barWidth = (width() - spacing * (MicStepMeter::bars - 1)) / MicStepMeter::bars;
    const double top = (height() - barHeight) / 2;
    // Left to right in every language: a level grows the same way everywhere.
    for (int bar = 0; bar < MicStepMeter::bars; ++bar) {
        QColor colour = palette.control;
        if (bar < lit)
            colour = bar < MicStepMeter::warningFrom ? palette.success : palette.warningInk;
        QPainterPath path;
        path.addRoundedRect(QRectF(bar * (barWidth + spacing), top, barWidth, barHeight), 2, 2);
        painter.fillPath(path, colour);
    }
}

} // namespace zorvi::app
