#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The What's New card, as it shows after an update: its state names begin
// with "whats-new".
namespace WhatsNewStates {

std::vector<SnapshotState> states();

} // namespace WhatsNewStates

} // namespace zorvi::app
