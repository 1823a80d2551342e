/*
 * Picks a character frame from the shared frames' manifest by the given state, level and seconds;
 * no clock is read here.
 */
#include "Snapshot/Samples/SampleFrames.h"

#include "IndicatorPanel/Look/CharacterFrames.h"
#include "Samples/SampleWindowRows.h"

namespace zorvi::app {

IndicatorFrame sampleCharacterFrame(const IndicatorState& state, float level, double seconds)
{
    return Samples::characterFrame(CharacterFrames::shared().manifest(), state, level, seconds);
}

} // namespace zorvi::app
