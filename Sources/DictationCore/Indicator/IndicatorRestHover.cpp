/*
 * Detects a hover over the resting icon and picks the opacity to draw.
 */
#include "Indicator/IndicatorRestHover.h"

#include "IndicatorPlacement/IndicatorFrame.h"
#include "Indicator/IndicatorState.h"

namespace zorvi::IndicatorRestHover {

bool active(const IndicatorState& state, const IndicatorFrame& frame, Pointer pointer)
{
    return state.kind() == IndicatorState::Kind::hidden && frame.atRest && pointer.overIcon && !pointer.dragging;
}

double opacity(const IndicatorFrame& frame, bool active)
{
    // Rest is checked again, so a leftover active flag cannot brighten a moving frame.
    return active && frame.atRest ? 1.0 : frame.opacity;
}

} // namespace zorvi::IndicatorRestHover
