#pragma once

#include "KeyTap/KeyChange.h"

#include <chrono>
#include <optional>

namespace zorvi {

// One key or mouse button changing, as an input source of the desktop reads it.
struct TapInput {
    enum class Kind { key, button };

    Kind kind {Kind::key};
    // Keys: the evdev key code. Buttons: counted from 0 — 0 primary,
    // 1 secondary, 2 middle, 3 back, 4 forward, then any further buttons.
    int code {0};
    KeyChange change {KeyChange::press};
    // When the source saw the change, on its own steady clock (the X server's,
    // the kernel's); none from a source without one. Only the span between two
    // stamps of one source means anything.
    std::optional<std::chrono::microseconds> stamp {};

    bool operator==(const TapInput&) const = default;
};

} // namespace zorvi
