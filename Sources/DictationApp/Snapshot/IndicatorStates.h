#pragma once

#include "Snapshot/SnapshotState.h"

#include <vector>

namespace zorvi::app {

// Every state of the floating indicator drawn from sample models on a plain
// desktop backdrop: resting, listening at several levels, locked, command,
// writing, done and oops, the result chips with their menu, the transform
// picker, the small capsules, notice and milestone cards, the creator tag.
// Their names all begin with "indicator-".
namespace IndicatorStates {

std::vector<SnapshotState> states();

} // namespace IndicatorStates

} // namespace zorvi::app
