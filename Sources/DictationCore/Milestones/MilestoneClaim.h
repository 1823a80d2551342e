#pragma once

#include "Milestones/Milestone.h"
#include "Support/Clock.h"

#include <functional>
#include <optional>

namespace zorvi {

// Claiming a reached milestone with the service, bounded in time.
namespace MilestoneClaim {

// The service's answer: granted, refused, or nothing when no answer came.
using Completion = std::function<void(std::optional<bool>)>;
using Claim = std::function<void(const Milestone&, Completion)>;
// Runs a job after a delay on the main thread; the action it returns cancels the job.
using Schedule = std::function<std::function<void()>(Seconds delay, std::function<void()> job)>;

inline constexpr Seconds timeout {15};

// A claim whose completion runs exactly once: with the service's answer when
// it comes first (the timer is then cancelled), or with nothing when the time
// runs out first (a later answer is then ignored). Main thread only.
Claim bounded(Claim inner, Seconds timeout, Schedule after);

} // namespace MilestoneClaim

} // namespace zorvi
