#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The onboarding window, 560 × 520, over the styles sample profile and a
// signed-in sample account: each state walks a fresh wizard to its step with
// the wizard's own events. The state names begin with "onboarding-".
namespace OnboardingStates {

std::vector<SnapshotState> states();

} // namespace OnboardingStates

} // namespace zorvi::app
