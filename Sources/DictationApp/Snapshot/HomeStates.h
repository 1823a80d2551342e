#pragma once

#include "Snapshot/SnapshotState.h"
#include "Snapshot/TableState.h"

#include <string_view>
#include <vector>

namespace zorvi::app {

// The home page's rows of the main state table, and the history's
// confirmation sheets alone at their own width.
namespace HomeStates {

// The setup of the home page row of that name; none for another name.
TableSetup setup(std::string_view name);
std::vector<SnapshotState> sheetStates();

} // namespace HomeStates

} // namespace zorvi::app
