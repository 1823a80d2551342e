/*
 * Decides in two steps what a click does: a table picks an action from the state, then a stop that
 * comes too early is turned into a cancel. Whether the controls show depends on hover, focus and
 * elapsed time instead.
 */
#include "Indicator/IndicatorClicks.h"

#include "Indicator/IndicatorState.h"

namespace zorvi::IndicatorClicks {

namespace {

std::optional<IndicatorClickAction> tableAction(const IndicatorState& state)
{
    using Kind = IndicatorState::Kind;
    // Every kind is listed without a default, so compiler switch warnings can point out a new kind
    // that has no entry.
    switch (state.kind()) {
    case Kind::listening:
    case Kind::warning:
        return IndicatorClickAction::stop;
    case Kind::listeningLocked:
    case Kind::listeningLockedWarning:
        return IndicatorClickAction::stopAndSend;
    case Kind::command:
    case Kind::preview:
    case Kind::processing:
        return std::nullopt;
    case Kind::resultChips:
        // The chips pointer is set here because the resultChips factory pairs this kind with that
        // payload.
        if (state.chips()->phase.kind() == ChipPhase::Kind::rewriting)
            return std::nullopt;
        return IndicatorClickAction::startHandsFree;
    case Kind::hidden:
    case Kind::done:
    case Kind::snippet:
    case Kind::learned:
    case Kind::notice:
        return IndicatorClickAction::startHandsFree;
    }
    return std::nullopt;
}

} // namespace

std::optional<IndicatorClickAction> action(const IndicatorState& state, std::optional<Seconds> elapsedSinceStart)
{
    const std::optional<IndicatorClickAction> action = tableAction(state);
    const bool stops = action == IndicatorClickAction::stop || action == IndicatorClickAction::stopAndSend;
    // With a 0.5 s window, a click at 0.4 s cancels and one at exactly 0.5 s stops. An unknown
    // start time leaves the stop as it is.
    if (stops && elapsedSinceStart && *elapsedSinceStart < cancelWindow)
        return IndicatorClickAction::cancel;
    return action;
}

bool controlsVisible(Attention attention, std::optional<Seconds> elapsedSinceStart)
{
    return attention.hovering || attention.focused || (elapsedSinceStart && *elapsedSinceStart >= timerFrom);
}

} // namespace zorvi::IndicatorClicks
