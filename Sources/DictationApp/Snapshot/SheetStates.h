#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// The edit sheets of the dictionary, writing and style pages, each alone at
// 440 × 420 over the sample profile: "sheet-recognise", "sheet-correct",
// "sheet-duplicate", "sheet-spelling", "sheet-addwebsite" and
// "sheet-addwebsite-error", with "gallery-sheet-addapp" (an installed
// application chosen); the errors in the image's language.
namespace SheetStates {

std::vector<SnapshotState> states();

} // namespace SheetStates

} // namespace zorvi::app
