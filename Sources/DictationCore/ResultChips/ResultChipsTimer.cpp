/*
 * Counts down the time of the result chips from time points passed in by the caller. While it
 * runs, `deadline` is set and the time left follows from it; otherwise `remaining` holds the
 * frozen seconds, and `held` marks a pause that `resume` may continue.
 */
#include "ResultChips/ResultChipsTimer.h"

#include <algorithm>
#include <cmath>

namespace zorvi {

namespace {

TimePoint after(TimePoint at, double seconds)
{
    return at + std::chrono::duration_cast<TimePoint::duration>(Seconds(seconds));
}

} // namespace

ResultChipsTimer ResultChipsTimer::stopped(double remaining)
{
    return {std::nullopt, std::clamp(remaining, 0.0, duration), false};
}

double ResultChipsTimer::left(TimePoint at) const
{
    // Needs a deadline, which the callers check first.
    return std::max(0.0, secondsBetween(at, *deadline));
}

void ResultChipsTimer::start(TimePoint at, Start mode)
{
    remaining = duration;
    deadline = after(at, duration);
    held = false;
    if (mode == Start::held)
        hold(at);
}

void ResultChipsTimer::hold(TimePoint at)
{
    if (!deadline)
        return;
    remaining = left(at);
    deadline.reset();
    held = true;
}

void ResultChipsTimer::resume(TimePoint at)
{
    // After `stop` this flag is false, so a stopped countdown stays stopped.
    if (!held)
        return;
    held = false;
    deadline = after(at, remaining);
}

void ResultChipsTimer::stop(TimePoint at)
{
    if (deadline) {
        remaining = left(at);
        deadline.reset();
    }
    held = false;
}

std::optional<double> ResultChipsTimer::secondsLeft(TimePoint at) const
{
    if (!deadline)
        return std::nullopt;
    return left(at);
}

double ResultChipsTimer::fraction(TimePoint at) const
{
    const double share = (deadline ? secondsBetween(at, *deadline) : remaining) / duration;
    // `std::clamp` would let a NaN through, so it is turned into 0 first.
    return std::isnan(share) ? 0.0 : std::clamp(share, 0.0, 1.0);
}

} // namespace zorvi
