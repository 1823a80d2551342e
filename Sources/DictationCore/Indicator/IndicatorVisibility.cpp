/*
 * Decides from the current state whether the icon and creator tag show.
 */
#include "Indicator/IndicatorVisibility.h"

#include "Indicator/IndicatorState.h"

namespace zorvi::IndicatorVisibility {

bool showsIcon(const IndicatorState& state, const Resting& resting)
{
    if (state.kind() != IndicatorState::Kind::hidden)
        return true;
    // A playing one-shot wins even over suppression and the hour-long hide.
    return resting.oneShotPlaying || (resting.alwaysVisible && !resting.suppressed && !resting.hiddenForAnHour);
}

bool showsCreatorTag(bool creatorMode, const IndicatorState& state)
{
    return creatorMode && state.isRecording();
}

} // namespace zorvi::IndicatorVisibility
