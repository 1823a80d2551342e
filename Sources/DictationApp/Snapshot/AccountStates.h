#pragma once

#include "Snapshot/SnapshotState.h"
#include "Snapshot/TableState.h"

#include <string_view>
#include <vector>

namespace zorvi::app {

// The account panel and its certificate sub-panel in their rows of the main
// state table, and the delete-account sheet alone at its own width.
namespace AccountStates {

// The setup of the account or certificate row of that name; none for another name.
TableSetup setup(std::string_view name);
std::vector<SnapshotState> deleteSheetStates();

} // namespace AccountStates

} // namespace zorvi::app
