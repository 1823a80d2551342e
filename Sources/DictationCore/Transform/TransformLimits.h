#pragma once

#include "Support/Clock.h"

#include <cstdint>

namespace zorvi {

// The bounds of one transform run.
namespace TransformLimits {

// Words of the longest text a transform accepts, counted as everywhere else.
inline constexpr std::int64_t maxWords = 3000;
// How old the last dictation may be to be transformed when nothing is selected and no field text is readable.
inline constexpr Seconds lastDictationWindow {60};
// Age at which a transform still in flight is given up.
inline constexpr Seconds timeout {75};

} // namespace TransformLimits

} // namespace zorvi
