#pragma once

#include "Snapshot/TableState.h"

#include <string_view>

namespace zorvi::app {

// The insights page in its rows of the main state table: the usage tab with
// figures, empty and before anything arrived, and every state of the voice
// profile tab.
namespace InsightsStates {

// The setup of the insights row of that name; none for another name.
TableSetup setup(std::string_view name);

} // namespace InsightsStates

} // namespace zorvi::app
