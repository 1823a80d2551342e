#pragma once

#include "Indicator/IndicatorState.h"
#include "IndicatorPlacement/IndicatorFrame.h"

namespace zorvi::app {

// The character's frame after `seconds` in the state, over the application's
// own character frames: the same frame on every run.
IndicatorFrame sampleCharacterFrame(const IndicatorState& state, float level, double seconds);

} // namespace zorvi::app
