#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The states of the main window (at its default and its narrowest width),
// of the settings window, and of every sheet either window presents, with
// the page kit's own sheet of samples.
namespace WindowStates {

std::vector<SnapshotState> states();

} // namespace WindowStates

} // namespace zorvi::app
