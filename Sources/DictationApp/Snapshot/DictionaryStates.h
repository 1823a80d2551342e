#pragma once

#include "Snapshot/TableState.h"

#include <string_view>

namespace zorvi::app {

// The dictionary and snippets pages' rows of the main state table.
namespace DictionaryStates {

// The setup of the dictionary or snippets row of that name; none for another name.
TableSetup setup(std::string_view name);

} // namespace DictionaryStates

} // namespace zorvi::app
