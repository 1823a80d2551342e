#pragma once

#include "Support/Clock.h"

#include <optional>

namespace zorvi {

class IndicatorState;

namespace IndicatorHold {

// How long the panel shows a state before it hides the indicator again; none
// means the state stays until something replaces it.
std::optional<Seconds> seconds(const IndicatorState& state);

} // namespace IndicatorHold

} // namespace zorvi
