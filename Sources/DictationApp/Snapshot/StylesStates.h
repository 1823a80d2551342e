#pragma once

#include "Snapshot/TableState.h"

#include <string_view>

namespace zorvi::app {

// The styles page's rows of the main state table: each tab, a profile
// without tones, the clean-up and sign-off ends, and each step of the wizard.
namespace StylesStates {

// The setup of the styles row of that name; none for another name.
TableSetup setup(std::string_view name);

} // namespace StylesStates

} // namespace zorvi::app
