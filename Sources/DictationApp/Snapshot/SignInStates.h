#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The sign-in window at each of its steps, 520 × 560, spinners still: the
// state names begin with "welcome-".
namespace SignInStates {

std::vector<SnapshotState> states();

} // namespace SignInStates

} // namespace zorvi::app
