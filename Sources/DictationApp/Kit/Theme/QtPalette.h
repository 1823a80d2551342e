#pragma once

#include <QPalette>

namespace zorvi::app {

struct Palette;

// The Qt palette that makes stock widgets (line edits, scroll bars, menus)
// match the design's palette.
QPalette qtPalette(const Palette& colours);

} // namespace zorvi::app
