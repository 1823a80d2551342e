/*
 * Turns voice levels into bar rectangles, laid out from left to right as one centred row, and
 * hands them to WaveCapsule to paint.
 */
#include "IndicatorPanel/Pills/VoiceWave.h"

#include "IndicatorPanel/Look/WaveCapsule.h"

#include <QPainter>
#include <algorithm>

namespace zorvi::app {

VoiceWave::VoiceWave(std::vector<float> heights, QWidget* parent)
    : QWidget(parent)
    , m_heights(std::move(heights))
{
    setFixedSize(WaveCapsule::size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void VoiceWave::setHeights(std::vector<float> heights)
{
    if (heights == m_heights)
        return;
    m_heights = std::move(heights);
    update();
}

double VoiceWave::barHeight(float fraction)
{
    // Small fractions stop at the floor: 0.1 gives 2.2 and so 4, while 0.5 gives 11. Nothing caps
    // a fraction above 1.
    return std::max(static_cast<double>(fraction) * 22, 4.0);
}

QSize VoiceWave::sizeHint() const
{
    return WaveCapsule::size;
}

void VoiceWave::paintEvent(QPaintEvent*)
{
    constexpr double barWidth = 5;
    constexpr double gap = 1.5;
    const auto count = static_cast<double>(m_heights.size());
    // Five bars take 5 × 5 + 4 × 1.5 = 31. The max keeps the gap count from becoming -1 when there
    // are no heights.
    const double rowWidth = count * barWidth + std::max(0.0, count - 1) * gap;
    double x = (WaveCapsule::content.width() - rowWidth) / 2;
    std::vector<WaveCapsule::Mark> marks;
    for (const float height : m_heights) {
        const double bar = barHeight(height);
        marks.push_back({QRectF(x, (WaveCapsule::content.height() - bar) / 2, barWidth, bar), 1});
        x += barWidth + gap;
    }
    QPainter painter(this);
    WaveCapsule::paint(painter, marks);
}

} // namespace zorvi::app
