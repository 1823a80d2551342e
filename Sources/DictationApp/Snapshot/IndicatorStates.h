#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The floating indicator's named states ("icon-…"): resting, listening at
// several levels and with its controls, hands-free, the transform picker,
// writing, done and oops, the notice and milestone cards, the result chips
// with their menu, creator mode, command mode and a learned word; each drawn
// in a cell of a card over a backdrop. The developers' extra states follow
// under "gallery-icon-".
namespace IndicatorStates {

std::vector<SnapshotState> states();

} // namespace IndicatorStates

} // namespace zorvi::app
