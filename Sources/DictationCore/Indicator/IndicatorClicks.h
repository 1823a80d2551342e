#pragma once

#include "Indicator/IndicatorClickAction.h"
#include "Support/Clock.h"

#include <optional>

namespace zorvi {

class IndicatorState;

// What a click on the character does, and when the controls beside it show.
namespace IndicatorClicks {

// A stop click this soon after the start cancels instead.
inline constexpr Seconds cancelWindow {0.5};
// From 19 minutes into a dictation the controls show without hovering.
inline constexpr Seconds timerFrom {1140};

// None: the click does nothing. `elapsedSinceStart` is the time since the
// dictation started, when known.
std::optional<IndicatorClickAction> action(const IndicatorState& state, std::optional<Seconds> elapsedSinceStart);

struct Attention {
    bool hovering {false};
    bool focused {false};
};
bool controlsVisible(Attention attention, std::optional<Seconds> elapsedSinceStart);

} // namespace IndicatorClicks

} // namespace zorvi
