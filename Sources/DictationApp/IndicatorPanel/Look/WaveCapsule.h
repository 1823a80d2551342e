#pragma once

#include <QRectF>
#include <QSize>
#include <vector>

class QPainter;

namespace zorvi::app {

// The look the voice wave and the writing dots share: dark ellipses with a
// pale halo around each (no shape behind them), in a 31 × 22 area padded 8
// left and right and 5 above and below, never mirrored.
namespace WaveCapsule {

inline constexpr QSize content {31, 22};
inline constexpr QSize size {31 + 16, 22 + 10};

struct Mark {
    QRectF ellipse;
    double opacity {1};
};

// Paints the marks (in content coordinates) with their halo, with the content's top-left at the padding.
void paint(QPainter& painter, const std::vector<Mark>& marks);

} // namespace WaveCapsule

} // namespace zorvi::app
