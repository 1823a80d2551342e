#pragma once

#include "Shortcuts/HotkeyChoice.h"
#include "Shortcuts/ShortcutSet.h"

#include <array>
#include <optional>

namespace zorvi {

// The experimental row that binds command mode to one single right-hand
// modifier. Every operation works on a copy of the set it is given.
namespace CommandKeyRow {

inline constexpr std::array<HotkeyChoice, 3> choices {
    HotkeyChoice::rightSuper,
    HotkeyChoice::rightControl,
    HotkeyChoice::rightAlt,
};

bool isOn(const ShortcutSet& set);
// The choice that is command mode's only binding; none for anything else.
std::optional<HotkeyChoice> choice(const ShortcutSet& set);
// Whether the choice could replace every binding of command mode.
bool available(HotkeyChoice choice, const ShortcutSet& set);
std::optional<ShortcutSet> choose(HotkeyChoice choice, const ShortcutSet& set);
// On keeps an existing binding or takes the first available choice; off removes every binding.
std::optional<ShortcutSet> setOn(bool on, const ShortcutSet& set);

} // namespace CommandKeyRow

} // namespace zorvi
