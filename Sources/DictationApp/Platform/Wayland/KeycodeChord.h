#pragma once

#include "Shortcuts/Modifier.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace zorvi {

class WaylandKeymap;

// The keys to press for a symbol on a keyboard whose key codes the compositor
// reads through the user's layout, as it reads a physical one (a kernel
// keyboard, KDE's fake input): the key that gives the symbol in the layout
// the compositor hands its clients, with the level keys (Shift, AltGr) it
// needs there and the modifiers asked for. A symbol the layout lacks does
// not reach applications that way: they read a US keyboard's V as the
// Arabic letter on that key.
struct KeycodeChord {
    // Linux input key codes, pressed in this order and released in reverse.
    std::vector<std::uint16_t> held;
    std::uint16_t key {0};

    bool operator==(const KeycodeChord&) const = default;

    // The chord in `keymap`, or on a US keyboard where the layout has no key
    // for the symbol or none is known (nullptr); nothing where neither has one.
    static std::optional<KeycodeChord> find(
        const WaylandKeymap* keymap, std::uint32_t keysym, const std::set<Modifier>& modifiers);
    // Whether applications get `keysym` from its chord: the layout has a key
    // for it, or no layout is known (a US keyboard is assumed).
    static bool reaches(const WaylandKeymap* keymap, std::uint32_t keysym);
};

} // namespace zorvi
