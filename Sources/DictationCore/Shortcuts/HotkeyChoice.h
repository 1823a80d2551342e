#pragma once

#include "Shortcuts/KeyChord.h"
#include "Support/RawEnum.h"

#include <string_view>

namespace zorvi {

// The older single talk key of the synced profile: one right-hand modifier.
enum class HotkeyChoice { rightAlt, rightSuper, rightControl };

template <>
inline constexpr auto rawTable<HotkeyChoice> = std::to_array<RawPair<HotkeyChoice>>({
    {HotkeyChoice::rightAlt, "right-option"},
    {HotkeyChoice::rightSuper, "right-command"},
    {HotkeyChoice::rightControl, "right-control"},
});

namespace HotkeyChoices {

// The modifier alone.
KeyChord chord(HotkeyChoice choice);
// "right-command" and "right-control" name theirs; every other string
// ("right-option", "off", "", anything unknown) means right Alt; the stored
// "right-command" is right Super.
HotkeyChoice fromProfileValue(std::string_view value);

} // namespace HotkeyChoices

} // namespace zorvi
