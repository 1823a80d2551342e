#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The tray's menu as a panel opens it, in the developers' gallery
// ("gallery-tray-menu"); the tray images themselves are the menu-bar files.
namespace TrayStates {

std::vector<SnapshotState> states();

} // namespace TrayStates

} // namespace zorvi::app
