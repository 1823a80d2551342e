#pragma once

#include "Interface/Lang.h"

#include <string>
#include <vector>

namespace zorvi {

// The small word printed under the legend of a drawn modifier key. A PC
// keyboard has the same legend on both sides ("Alt", "Ctrl"), so a lone
// right-hand modifier says which one it is; every other key shows none.
namespace KeyCapName {

// `caps` as the chord names them, with their side ("Alt Right").
std::string name(const std::vector<std::string>& caps, Lang lang);

} // namespace KeyCapName

} // namespace zorvi
