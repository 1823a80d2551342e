#pragma once

#include <QProxyStyle>

class QAbstractScrollArea;

namespace zorvi::app {

// The application's own scroll bars: a thin rounded thumb in the window's
// muted text colour over no track, without arrow buttons, darker under the
// pointer and while dragged. Qt's stock bars (bevelled arrows, a dithered
// groove) stood out beside the custom-drawn views. The thumb follows the
// bar's layout direction; sizes and clicks come from the same geometry.
class ScrollBarStyle final : public QProxyStyle {
    Q_OBJECT

public:
    static constexpr int thickness = 10;
    static constexpr int shortestThumb = 28;

    ScrollBarStyle();

    // Gives both bars of the area this look (each bar owns its style).
    static void apply(QAbstractScrollArea& area);

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
        const QWidget* widget) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override;
};

} // namespace zorvi::app
