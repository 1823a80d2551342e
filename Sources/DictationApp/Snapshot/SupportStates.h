#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The support sheet alone at its own width: empty, with a two-line draft, and
// after a failed send.
namespace SupportStates {

std::vector<SnapshotState> states();

} // namespace SupportStates

} // namespace zorvi::app
