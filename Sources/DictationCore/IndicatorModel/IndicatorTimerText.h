#pragma once

#include <string>

namespace zorvi {

// The elapsed time of a dictation beside the character: whole seconds as
// "%d:%02d" (minutes are not capped, so an hour shows "60:00"); a negative or
// unknown span shows "0:00".
namespace IndicatorTimerText {

std::string text(double elapsedSeconds);

} // namespace IndicatorTimerText

} // namespace zorvi
