#pragma once

#include "ResultChips/ResultChipRow.h"

#include <cstddef>
#include <string>
#include <vector>

namespace zorvi::ResultChips {

// Transforms shown as chips; the rest go behind "more".
inline constexpr std::size_t shown = 4;

// "As spoken" and the first transforms as chips, the others in the menu, in the given order.
ResultChipRow row(const std::vector<std::string>& transformIds);

} // namespace zorvi::ResultChips
