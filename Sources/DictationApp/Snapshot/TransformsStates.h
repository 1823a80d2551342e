#pragma once

#include "Snapshot/TableState.h"

#include <string_view>

namespace zorvi::app {

// The transforms and writing pages' rows of the main state table.
namespace TransformsStates {

// The setup of the transforms or writing row of that name; none for another name.
TableSetup setup(std::string_view name);

} // namespace TransformsStates

} // namespace zorvi::app
