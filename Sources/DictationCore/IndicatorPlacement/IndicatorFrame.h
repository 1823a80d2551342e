#pragma once

#include "Support/Rect.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// What the indicator draws for one animation tick.
struct IndicatorFrame {
    // The frame image's name; empty for none.
    std::string image;
    Size size {60, 35};
    double opacity {1};
    // The five level bars beside the listening character, each 0.1 to 1; empty otherwise.
    std::vector<float> wave;
    // The step (0, 1 or 2) of the writing dots; only while writing.
    std::optional<int> dots;
    // Where the image goes inside `size`.
    Rect imageRect {0, 0, 60, 35};
    bool atRest {false};
    // Squash and stretch of the image, and how far the character rises, while listening.
    double scaleX {1};
    double scaleY {1};
    double lift {0};

    bool operator==(const IndicatorFrame&) const = default;
};

} // namespace zorvi
