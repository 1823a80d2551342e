#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The home page's named states in the main window, and the history's
// confirmation sheets alone at their own width.
namespace HomeStates {

std::vector<SnapshotState> states();
std::vector<SnapshotState> sheetStates();

} // namespace HomeStates

} // namespace zorvi::app
