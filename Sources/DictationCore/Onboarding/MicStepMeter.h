#pragma once

namespace zorvi {

// The level meter of the wizard's microphone step: 24 bars, the last five
// lit in the warning colour.
namespace MicStepMeter {

inline constexpr int bars {24};
// Bars from this index on light in the warning colour.
inline constexpr int warningFrom {19};

// How many bars a perceptual level lights: none below 0 or for a level that
// is not a number, all from 1 on, halves rounded up.
int litBars(double level);

} // namespace MicStepMeter

} // namespace zorvi
