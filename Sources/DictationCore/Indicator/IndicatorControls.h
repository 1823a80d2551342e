#pragma once

#include "Indicator/IndicatorControl.h"

#include <vector>

namespace zorvi {

class IndicatorState;

namespace IndicatorControls {

// The controls beside the character for a state, in drawing order.
std::vector<IndicatorControl> items(const IndicatorState& state);

} // namespace IndicatorControls

} // namespace zorvi
