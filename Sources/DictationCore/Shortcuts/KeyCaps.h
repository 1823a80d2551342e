#pragma once

#include "Shortcuts/KeyCode.h"

#include <optional>
#include <string>

namespace zorvi {

// Display names of keys and mouse buttons, and the key facts the rules need.
namespace KeyCaps {

inline constexpr int escapeKeyCode = KeyCode::escape;
inline constexpr int spaceKeyCode = KeyCode::space;

// Mouse buttons count from 1 (1 primary, 2 secondary, 3 middle); only 3…10 can be bound.
inline constexpr int firstBindableMouseButton = 3;
inline constexpr int lastBindableMouseButton = 10;

// The table's name for an evdev key code, or "Key " and the decimal code.
std::string name(int keyCode);
// "Left click", "Right click", "Middle click", or "Mouse " and the number.
std::string mouseButtonName(int button);

// The evdev code of the key that the original desktop's virtual key code names,
// for the 73 named keys (Space 49 → 57, Escape 53 → 1, Return 36 → 28).
std::optional<int> fromVirtualKeyCode(int virtualKeyCode);

} // namespace KeyCaps

} // namespace zorvi
