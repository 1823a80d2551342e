#pragma once

#include <cstddef>

namespace zorvi::app {

// The natural line height of Readex Pro at a size, measured once per size and
// kept for the process. Main thread only.
namespace ExactFont {

double naturalLine(double size);
// How many sizes have been measured so far.
std::size_t measuredSizes();

} // namespace ExactFont

} // namespace zorvi::app
