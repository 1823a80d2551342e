#pragma once

#include <cstdint>

namespace zorvi {

// Asks the window manager, through EWMH client messages on the root window,
// to make another client's window active or to keep one of ours above the
// others. Each call opens no connection of its own beyond a kept one and
// fails softly (false) without an X display or with a window that is gone.
namespace WindowActivation {

// The window still exists on the display.
bool exists(std::uint64_t windowId);

// `_NET_ACTIVE_WINDOW` with source indication 2, as a pager or taskbar asks
// it: window managers grant it without their focus-stealing checks. False
// when the message could not be sent (no display, no such window).
bool requestActive(std::uint64_t windowId);

// Raises the window and gives it the input focus directly, for a desktop
// whose window manager ignored the request or that has none.
bool focusDirectly(std::uint64_t windowId);

// Adds or removes `_NET_WM_STATE_ABOVE` (the floating level) on a mapped window.
bool keepAbove(std::uint64_t windowId, bool above);

// `_NET_WM_DESKTOP` 0xFFFFFFFF: the window shows on every workspace.
bool showOnAllDesktops(std::uint64_t windowId);

} // namespace WindowActivation

} // namespace zorvi
