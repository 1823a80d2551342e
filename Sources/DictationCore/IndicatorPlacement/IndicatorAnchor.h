#pragma once

#include "IndicatorPlacement/IndicatorPlacement.h"

#include <chrono>
#include <optional>

namespace zorvi {

// Remembers where the icon stepped to while avoiding the caret, so that it
// stays there for the rest of the dictation instead of jumping back.
struct IndicatorAnchor {
    // How often the panel reads the caret.
    static constexpr std::chrono::seconds caretInterval {1};

    std::optional<Point> avoided;
    IndicatorPlacement placement;

    explicit IndicatorAnchor(IndicatorPlacement placement)
        : placement(placement)
    { }

    // The icon centre: where it stepped to, else `home`, moved again when the caret comes near.
    Point centre(Point home, const std::optional<Rect>& caret, const Rect& screen, IndicatorEdge edge);
    void dictationEnded() { avoided.reset(); }

    bool operator==(const IndicatorAnchor&) const = default;
};

} // namespace zorvi
