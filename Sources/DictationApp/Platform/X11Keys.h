#pragma once

namespace zorvi::X11Keys {

// The X server numbers keys as the kernel's evdev codes plus 8, the offset of
// the evdev keymaps that Xorg, Xwayland and Xvfb load; X key codes end at 255.
inline constexpr int evdevOffset = 8;
inline constexpr int maxKeyCode = 255;

constexpr int fromEvdev(int keyCode)
{
    return keyCode + evdevOffset;
}

constexpr int toEvdev(int xKeyCode)
{
    return xKeyCode - evdevOffset;
}

constexpr bool reachable(int keyCode)
{
    return keyCode >= 0 && fromEvdev(keyCode) <= maxKeyCode;
}

} // namespace zorvi::X11Keys
