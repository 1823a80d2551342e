#pragma once

#include "Support/Rect.h"

#include <vector>

namespace zorvi {

// Where the View Changes window goes: centred on the screen, or beside the
// settings window or another window of the application instead of covering
// it. Unlike the indicator's placement, these frames are in the desktop's
// window coordinates with y growing upwards.
namespace ViewChangesPlacement {

inline constexpr double gap = 16;
// The narrowest the window may become beside a settings window,
inline constexpr double settingsFloor = 320;
// and beside another window.
inline constexpr double mainFloor = 480;

Rect frame(Size size, const Rect& screen, const std::vector<Rect>& settings, const std::vector<Rect>& main);

} // namespace ViewChangesPlacement

} // namespace zorvi
