#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace zorvi {

// The colours the X tray (the system tray of the X desktop, which embeds
// icons in its panel) asks its icons to draw with: `_NET_SYSTEM_TRAY_COLORS`
// on the window that owns the screen's `_NET_SYSTEM_TRAY_S<n>` selection,
// as panels that are dark set it so that icons stay visible on them.
namespace X11TrayColors {

// 16 bits per channel: red, green, blue.
using Rgb = std::array<std::uint16_t, 3>;

// The panel's foreground colour; none without an X display, a tray, or the
// property.
std::optional<Rgb> foreground();

} // namespace X11TrayColors

} // namespace zorvi
