#pragma once

#include "Kit/Text/FontWeight.h"

namespace zorvi::app {

// A text's size and line height in device-independent pixels, and its weight.
struct TextSpec {
    double size {0};
    FontWeight weight {FontWeight::regular};
    double line {0};

    bool operator==(const TextSpec&) const = default;

    // What the line height adds to the font's natural one: line − 1.25 × size, never below 0.
    double lineSpacing() const;
};

} // namespace zorvi::app
