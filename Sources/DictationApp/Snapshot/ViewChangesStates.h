#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The View Changes window in each of its states: working on a transform or a
// spoken instruction, a result at the widths where the columns and then the
// footer stack, words the rewrite lost, texts of the other script, a failure
// and a result that needed no change. State names begin with "viewchanges-".
namespace ViewChangesStates {

std::vector<SnapshotState> states();

} // namespace ViewChangesStates

} // namespace zorvi::app
