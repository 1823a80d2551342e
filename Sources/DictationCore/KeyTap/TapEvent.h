#pragma once

#include "KeyTap/KeyChange.h"

#include <chrono>
#include <cstdint>
#include <optional>

namespace zorvi {

// One event as the hotkey monitor matches it: a key going down or up, a
// modifier key changing the keyboard's flags, or one of the extra mouse
// buttons (not primary or secondary) going down or up.
struct TapEvent {
    enum class Type { keyDown, keyUp, flagsChanged, otherMouseDown, otherMouseUp };

    Type type {Type::keyDown};
    // Evdev key code (key and flags events).
    int keyCode {0};
    // Counted from 0, as TapInput counts buttons.
    int button {0};
    // The modifier keys down after the event: one KeyEvents::deviceBit per key.
    std::uint64_t flags {0};
    // keyDown: press or an auto-repeat; keyUp: release; flagsChanged: the key's own change.
    KeyChange change {KeyChange::press};
    // The source's own stamp of the input (TapInput::stamp).
    std::optional<std::chrono::microseconds> stamp {};

    bool operator==(const TapEvent&) const = default;
};

} // namespace zorvi
