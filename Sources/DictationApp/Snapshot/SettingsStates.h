#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The settings window's panels in their named states: the general panel and
// its variants, the system and experimental panels, and the data and privacy
// panel with every state of its export row.
namespace SettingsStates {

std::vector<SnapshotState> states();

} // namespace SettingsStates

} // namespace zorvi::app
