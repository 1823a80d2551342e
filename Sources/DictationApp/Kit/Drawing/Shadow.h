#pragma once

#include <QColor>
#include <QPointF>

namespace zorvi::app {

// A soft shadow under a shape: its colour (with opacity), its blur radius and
// its offset, in device-independent pixels.
struct Shadow {
    QColor colour;
    double radius {0};
    QPointF offset {};

    bool operator==(const Shadow&) const = default;
};

} // namespace zorvi::app
