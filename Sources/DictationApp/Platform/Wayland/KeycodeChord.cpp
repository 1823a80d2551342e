/*
 * Turns a keysym into the Linux key codes to press on a keyboard whose codes go through the user's
 * layout. The find method looks in the keymap's first layout, falls back to the US key, then joins
 * the caller's modifiers with the level keys the symbol needs. The reaches method asks the same
 * layout lookup without that fallback, so a chord can exist for a symbol that reaches answers
 * false for.
 */
#include "Platform/Wayland/KeycodeChord.h"

#include "Platform/Wayland/WaylandKeymap.h"

#include <linux/input-event-codes.h>

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

std::uint16_t modifierKey(Modifier modifier)
{
    switch (modifier) {
    case Modifier::leftControl:
        return KEY_LEFTCTRL;
    case Modifier::rightControl:
        return KEY_RIGHTCTRL;
    case Modifier::leftShift:
        return KEY_LEFTSHIFT;
    case Modifier::rightShift:
        return KEY_RIGHTSHIFT;
    case Modifier::leftAlt:
        return KEY_LEFTALT;
    case Modifier::rightAlt:
        return KEY_RIGHTALT;
    case Modifier::leftSuper:
        return KEY_LEFTMETA;
    case Modifier::rightSuper:
        return KEY_RIGHTMETA;
    // Zero stands for a modifier with no key to hold; find leaves it out of the chord.
    case Modifier::fn:
    case Modifier::capsLock:
        return 0;
    }
    return 0;
}

// The key and the level keys (Shift, AltGr) that give the symbol, when the
// keymap's first layout has it on a level those reach.
std::optional<std::pair<std::uint16_t, std::vector<std::uint16_t>>> keyInLayout(
    const WaylandKeymap& keymap, std::uint32_t keysym)
{
    const auto found = keymap.find(keysym);
    // Such a keyboard cannot choose the layout: the compositor's active one applies.
    if (!found || found->layout != 0)
        return std::nullopt;
    // Each level key found strikes its bit out. A level that needs Shift and Mod5 ends with both
    // keys and rest 0; one that needs a further modifier leaves a bit set, and the symbol counts
    // as missing from the layout.
    std::uint32_t rest = found->levelModifiers;
    std::vector<std::uint16_t> levelKeys;
    for (const auto& [name, key] : {std::pair {"Shift", KEY_LEFTSHIFT}, std::pair {"Mod5", KEY_RIGHTALT}}) {
        const std::uint32_t mask = keymap.modifierMask(name);
        if (mask != 0 && (rest & mask) != 0) {
            levelKeys.push_back(static_cast<std::uint16_t>(key));
            rest &= ~mask;
        }
    }
    if (rest != 0)
        return std::nullopt;
    return std::pair {static_cast<std::uint16_t>(found->evdevKeyCode), levelKeys};
}

} // namespace

std::optional<KeycodeChord> KeycodeChord::find(
    const WaylandKeymap* keymap, std::uint32_t keysym, const std::set<Modifier>& modifiers)
{
    auto key = keymap ? keyInLayout(*keymap, keysym) : std::nullopt;
    if (!key) {
        const auto usKey = WaylandKeymap::usKey(keysym);
        if (!usKey)
            return std::nullopt;
        key = std::pair {static_cast<std::uint16_t>(*usKey), std::vector<std::uint16_t> {}};
    }
    KeycodeChord chord;
    chord.key = key->first;
    for (const Modifier modifier : modifiers)
        if (const std::uint16_t code = modifierKey(modifier); code != 0)
            chord.held.push_back(code);
    // Codes are compared, not modifiers: left Shift both asked for and needed is pressed once,
    // while right Shift asked for and left Shift needed are both held.
    for (const std::uint16_t code : key->second)
        if (std::find(chord.held.begin(), chord.held.end(), code) == chord.held.end())
            chord.held.push_back(code);
    return chord;
}

bool KeycodeChord::reaches(const WaylandKeymap* keymap, std::uint32_t keysym)
{
    return !keymap || keyInLayout(*keymap, keysym).has_value();
}

} // namespace zorvi
