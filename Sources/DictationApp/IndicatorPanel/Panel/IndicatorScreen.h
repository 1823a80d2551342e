#pragma once

#include "Support/Rect.h"

#include <cstdint>

namespace zorvi::app {

// One screen as the indicator places itself on it, in Qt's global
// coordinates (origin at the top left of the virtual desktop, y downwards,
// device-independent pixels), which are also the placement rules' coordinates.
struct IndicatorScreen {
    Rect frame;
    // Without panels and docks.
    Rect available;
    double scale {1};
    // Tells screens apart when the pointer moves between them.
    std::uint32_t id {0};

    bool operator==(const IndicatorScreen&) const = default;
};

} // namespace zorvi::app
