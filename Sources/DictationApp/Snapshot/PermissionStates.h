#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The permission setup, 560 × 520, over fixed answers of the desktop: the
// state names begin with "setup-".
namespace PermissionStates {

std::vector<SnapshotState> states();

} // namespace PermissionStates

} // namespace zorvi::app
