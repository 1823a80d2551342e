/*
 * Chooses the controls from the state's kind alone, ignoring its payload.
 */
#include "Indicator/IndicatorControls.h"

#include "Indicator/IndicatorState.h"

namespace zorvi::IndicatorControls {

std::vector<IndicatorControl> items(const IndicatorState& state)
{
    using Kind = IndicatorState::Kind;
    using Control = IndicatorControl;
    switch (state.kind()) {
    case Kind::listening:
        return {Control::wand, Control::timer, Control::tone, Control::cancel};
    // Hands-free states offer stop where plain listening offers tone, and a warning during
    // hands-free keeps the same set.
    case Kind::listeningLocked:
    case Kind::listeningLockedWarning:
        return {Control::wand, Control::timer, Control::stop, Control::cancel};
    case Kind::warning:
    case Kind::command:
        return {Control::timer, Control::cancel};
    // The remaining kinds, preview and processing among them, get no controls.
    default:
        return {};
    }
}

} // namespace zorvi::IndicatorControls
