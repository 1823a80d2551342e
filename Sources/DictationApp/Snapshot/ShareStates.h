#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The share cards as the pictures that are shared (540 points, 1080 pixels,
// in the image's appearance) and the share sheet over sample decks. Their
// state names all begin with "share-".
namespace ShareStates {

std::vector<SnapshotState> states();

} // namespace ShareStates

} // namespace zorvi::app
