/*
 * Maps each state to its display time, passing notices on to NoticeHold, which times them by
 * notice kind.
 */
#include "Indicator/IndicatorHold.h"

#include "Indicator/IndicatorState.h"
#include "Indicator/NoticeHold.h"

namespace zorvi::IndicatorHold {

std::optional<Seconds> seconds(const IndicatorState& state)
{
    using Kind = IndicatorState::Kind;
    switch (state.kind()) {
    case Kind::done:
        return Seconds {0.7};
    case Kind::snippet:
        return Seconds {1.5};
    case Kind::learned:
        return Seconds {3};
    case Kind::resultChips:
        // Only the switched phase times out; chips in other phases stay up.
        if (state.chips()->phase.kind() == ChipPhase::Kind::switched)
            return Seconds {3};
        return std::nullopt;
    case Kind::notice:
        // The dereference relies on the notice factory, which stores a Notice with this kind.
        return NoticeHold::seconds(*state.shownNotice());
    default:
        return std::nullopt;
    }
}

} // namespace zorvi::IndicatorHold
