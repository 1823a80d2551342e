#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// What is not a window: the application's menus as columns ("main-menu"),
// the application icon ("app-icon.png") and the tray image in each of its
// states at three pixel scales ("menubar-<variant>-<light|dark>@<1|2|8>x.png",
// all chosen by the one name "menu-bar").
namespace MenuIconStates {

std::vector<SnapshotState> states();
std::vector<SnapshotFiles> files();

} // namespace MenuIconStates

} // namespace zorvi::app
