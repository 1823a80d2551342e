#pragma once

namespace zorvi {

// The small controls drawn beside the character while dictating.
enum class IndicatorControl {
    timer,
    tone,
    // Opens the picker of the transform applied after each dictation.
    wand,
    cancel,
    stop,
};

} // namespace zorvi
