#pragma once

#include <set>

namespace zorvi {

// What the input devices report as physically down at one moment.
struct HeldInput {
    // Evdev key codes.
    std::set<int> keys {};
    // Counted from 0, as TapInput counts buttons.
    std::set<int> buttons {};

    bool operator==(const HeldInput&) const = default;
};

} // namespace zorvi
