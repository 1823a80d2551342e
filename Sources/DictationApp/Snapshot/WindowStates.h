#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The developers' own states of the windows ("gallery-…"): the main window
// at its default and its narrowest width with page placeholders, the settings
// window, the sheets as either window presents them over its content, and the
// page kit's sheet of samples.
namespace WindowStates {

std::vector<SnapshotState> states();

} // namespace WindowStates

} // namespace zorvi::app
