#include "IndicatorPanel/Look/WaveCapsule.h"

#include "IndicatorPanel/Look/Ink.h"

#include <QPainter>

namespace zorvi::app::WaveCapsule {

void paint(QPainter& painter, const std::vector<Mark>& marks)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(8, 5);
    // The three soft shadows of the pale surface colour, widest and faintest
    // first, drawn as growing outlines: cheap enough for every animation tick.
    struct Ring {
        double spread;
        double opacity;
    };
    constexpr Ring rings[] = {{2.4, 0.16}, {1.4, 0.32}, {0.7, 0.6}};
    for (const Ring& ring : rings) {
        QColor colour = Ink::waveSurface();
        colour.setAlphaF(static_cast<float>(ring.opacity));
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        for (const Mark& mark : marks) {
            const QRectF grown = mark.ellipse.adjusted(-ring.spread, -ring.spread, ring.spread, ring.spread);
            painter.drawRoundedRect(grown, grown.width() / 2, grown.width() / 2);
        }
    }
    painter.setBrush(Ink::waveInk());
    for (const Mark& mark : marks) {
        painter.setOpacity(mark.opacity);
        painter.drawRoundedRect(mark.ellipse, mark.ellipse.width() / 2, mark.ellipse.width() / 2);
    }
    painter.restore();
}

} // namespace zorvi::app::WaveCapsule
