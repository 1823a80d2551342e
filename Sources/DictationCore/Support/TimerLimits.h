#pragma once

#include "Support/Clock.h"

namespace zorvi {

// Runs `work` once after `delay` on the logic's own thread (the application
// passes a queued timer); the logic never makes timers itself.
using After = std::function<void(Seconds delay, std::function<void()> work)>;

namespace TimerLimits {

// 24 days: longer delays overflow the timers the application schedules on.
inline constexpr Seconds maxDelay {2073600};

// A negative delay (or one that is not a number) becomes 0; one above `maxDelay` becomes `maxDelay`.
Seconds clamp(Seconds delay);

} // namespace TimerLimits

} // namespace zorvi
