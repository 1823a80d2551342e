/*
 * Paints a centred row of three dots in the wave capsule, the one at the lit index at full
 * strength; the owner advances that index through setLit, as there is no timer here.
 */
#include "IndicatorPanel/Pills/WritingDots.h"

#include "IndicatorPanel/Look/WaveCapsule.h"

#include <QPainter>

namespace zorvi::app {

WritingDots::WritingDots(int lit, QWidget* parent)
    : QWidget(parent)
    , m_lit(lit)
{
    setFixedSize(WaveCapsule::size);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WritingDots::setLit(int lit)
{
    if (lit == m_lit)
        return;
    m_lit = lit;
    update();
}

QSize WritingDots::sizeHint() const
{
    return WaveCapsule::size;
}

void WritingDots::paintEvent(QPaintEvent*)
{
    constexpr double dot = 6;
    constexpr double gap = 4;
    const double rowWidth = 3 * dot + 2 * gap;
    std::vector<WaveCapsule::Mark> marks;
    for (int index = 0; index < 3; ++index) {
        // The row is 3 × 6 + 2 × 4 = 26 wide and the dots start 10 apart. A lit index outside 0 to
        // 2 leaves all three at 0.35.
        marks.push_back({QRectF((WaveCapsule::content.width() - rowWidth) / 2 + index * (dot + gap),
                             (WaveCapsule::content.height() - dot) / 2, dot, dot),
            index == m_lit ? 1.0 : 0.35});
    }
    QPainter painter(this);
    WaveCapsule::paint(painter, marks);
}

} // namespace zorvi::app
