#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The tray item as a panel shows it: its idle, recording and problem images
// on the panel's colour, and its menu opened below. State names begin with "tray".
namespace TrayStates {

std::vector<SnapshotState> states();

} // namespace TrayStates

} // namespace zorvi::app
