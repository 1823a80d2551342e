#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The share sheet over the sample deck, opened on each kind of card
// ("share-carousel-words", "-time", "-streak", "-voice") and on each
// milestone ("share-carousel-milestone", "-milestone-streak",
// "-milestone-topuser"); the developers' extra sheets under "gallery-share-".
namespace ShareStates {

std::vector<SnapshotState> states();

// The same cards as the pictures a user saves ("share-png-…"), 1080 pixels
// square, written as the share sheet writes them.
std::vector<SnapshotFiles> cardImages();

} // namespace ShareStates

} // namespace zorvi::app
