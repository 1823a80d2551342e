#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The View Changes window in its named states ("changes-…": the columns at
// three widths, an English rewrite, one that changed nothing, a spoken
// instruction working and done with a lost time, a failure), then the
// developers' extra states under "gallery-changes-".
namespace ViewChangesStates {

std::vector<SnapshotState> states();

} // namespace ViewChangesStates

} // namespace zorvi::app
