#pragma once

namespace zorvi {

class IndicatorState;
struct IndicatorFrame;

// The resting icon brightens while the pointer is over it.
namespace IndicatorRestHover {

// How long the opacity change takes, in seconds.
inline constexpr double fade = 0.15;

struct Pointer {
    bool overIcon {false};
    bool dragging {false};
};

// Only the resting icon of the hidden state, under the pointer, outside a drag.
bool active(const IndicatorState& state, const IndicatorFrame& frame, Pointer pointer);
double opacity(const IndicatorFrame& frame, bool active);

} // namespace IndicatorRestHover

} // namespace zorvi
