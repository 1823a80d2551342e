#pragma once

#include "Output/PasteKeys.h"

#include <initializer_list>
#include <string_view>

namespace zorvi {

// The terminals among the programs of `PasteKeys`: their screen is no field,
// and they take text only as typed or pasted keys.
namespace Terminals {

// The entry of the first name that is a known terminal, compared without
// letter case; nothing when none is. A terminal's entry always has a chord.
const PasteKeys::Program* find(std::initializer_list<std::string_view> names);

} // namespace Terminals

} // namespace zorvi
