/*
 * Judges the microphone test from one tick to the next. Losing the microphone also forgets an
 * earlier heard, so the user must be heard again.
 */
#include "Onboarding/MicStepCheck.h"

namespace zorvi {

void MicStepCheck::restart(TimePoint at)
{
    state = MicStepState::listening;
    // A full eight seconds must pass from here before the verdict becomes notHeard.
    quietSince = at;
}

MicStepState MicStepCheck::update(bool unavailable, double level, TimePoint now)
{
    if (unavailable) {
        state = MicStepState::unavailable;
        quietSince.reset();
        return state;
    }
    // The silence is timed afresh once a microphone is back.
    if (!quietSince)
        quietSince = now;
    if (state == MicStepState::heard || level >= heardLevel)
        state = MicStepState::heard;
    else
        state = now - *quietSince >= quietLimit ? MicStepState::notHeard : MicStepState::listening;
    return state;
}

} // namespace zorvi
