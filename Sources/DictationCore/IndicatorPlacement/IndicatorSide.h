#pragma once

namespace zorvi {

// The side of the icon on which the level bars are drawn.
enum class IndicatorSide {
    left,
    right,
};

} // namespace zorvi
