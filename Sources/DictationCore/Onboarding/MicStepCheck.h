#pragma once

#include "Onboarding/MicStepState.h"
#include "Support/Clock.h"

#include <optional>

namespace zorvi {

// The wizard's microphone check, fed on each of its ticks with the test
// meter's perceptual level: has it heard the user, waited too long in silence,
// or found no microphone to meter?
struct MicStepCheck {
    static constexpr Seconds quietLimit {8};
    // The meter's perceptual mapping, min(raw^(1/4) × 2.2, 1), of a raw level of 0.005.
    static constexpr double heardLevel = 0.5850125486639488;

    MicStepState state {MicStepState::listening};
    // Start of the silence being timed; none while no microphone can be metered.
    std::optional<TimePoint> quietSince {};

    explicit MicStepCheck(TimePoint startedAt)
        : quietSince(startedAt)
    { }

    void restart(TimePoint at);
    // Stores and returns the new verdict. `heard` stays through later quiet
    // ticks; `notHeard` turns into `heard` on a loud one.
    MicStepState update(bool unavailable, double level, TimePoint now);

    bool operator==(const MicStepCheck&) const = default;
};

} // namespace zorvi
