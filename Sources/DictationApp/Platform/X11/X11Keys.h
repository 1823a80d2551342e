#pragma once

#include <optional>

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

// X numbers buttons 1 primary, 2 middle, 3 secondary, 4 to 7 the wheels, 8
// back, 9 forward; the tap counts 0 primary, 1 secondary, 2 middle, 3 back,
// 4 forward. The wheels are no buttons to it.
constexpr std::optional<int> buttonFromX(int button)
{
    switch (button) {
    case 1:
        return 0;
    case 2:
        return 2;
    case 3:
        return 1;
    default:
        if (button >= 8)
            return button - 5;
        return std::nullopt;
    }
}

} // namespace zorvi::X11Keys
