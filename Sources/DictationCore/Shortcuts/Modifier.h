#pragma once

#include "Support/RawEnum.h"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace zorvi {

// Modifier keys, in their declaration order; the raw value is the case name.
// The raw values keep the names stored by earlier versions ("leftOption" is
// left Alt, "leftCommand" left Super).
enum class Modifier {
    leftControl,
    rightControl,
    leftAlt,
    rightAlt,
    leftSuper,
    rightSuper,
    leftShift,
    rightShift,
    fn,
    capsLock,
};

template <>
inline constexpr auto rawTable<Modifier> = std::to_array<RawPair<Modifier>>({
    {Modifier::leftControl, "leftControl"},
    {Modifier::rightControl, "rightControl"},
    {Modifier::leftAlt, "leftOption"},
    {Modifier::rightAlt, "rightOption"},
    {Modifier::leftSuper, "leftCommand"},
    {Modifier::rightSuper, "rightCommand"},
    {Modifier::leftShift, "leftShift"},
    {Modifier::rightShift, "rightShift"},
    {Modifier::fn, "fn"},
    {Modifier::capsLock, "capsLock"},
});

namespace Modifiers {

// The fixed order in which chords show and store their modifiers.
inline constexpr std::array<Modifier, 10> capOrder {
    Modifier::capsLock,
    Modifier::fn,
    Modifier::leftControl,
    Modifier::rightControl,
    Modifier::leftAlt,
    Modifier::rightAlt,
    Modifier::leftShift,
    Modifier::rightShift,
    Modifier::leftSuper,
    Modifier::rightSuper,
};

// The evdev key code of the modifier's own key.
int keyCode(Modifier modifier);
// The first modifier, in declaration order, whose key has that code.
std::optional<Modifier> fromKeyCode(int keyCode);
// The same modifier on the other hand; fn and caps lock have none.
std::optional<Modifier> otherSide(Modifier modifier);
// A left-hand modifier in a chord stands for either key of its pair.
bool isLeftHand(Modifier modifier);
// Every modifier except caps lock, which never counts as holding a modifier.
bool countsAsModifier(Modifier modifier);
// The key's legend without its side: "Ctrl", "Alt", "Super", "Shift", "fn", "caps lock".
std::string_view symbol(Modifier modifier);
// Right-hand modifiers name their side: "Alt Right".
std::string cap(Modifier modifier);
bool isRightHand(Modifier modifier);

enum class Extras { refused, allowed };

// Whether the held modifiers satisfy a chord's: each chord modifier is held (a
// left-hand one by either side), and, unless extras are allowed, each held one
// is accounted for by the chord.
bool covers(const std::set<Modifier>& chord, const std::set<Modifier>& held, Extras extras);

} // namespace Modifiers

} // namespace zorvi
