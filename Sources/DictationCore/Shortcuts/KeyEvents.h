#pragma once

#include "Shortcuts/ModifierChange.h"

#include <cstdint>
#include <optional>
#include <set>
#include <vector>

namespace zorvi {

// Between the key source and the matcher: splits a modifier event into presses
// and releases, finds modifiers the matcher still holds although the keyboard
// no longer does, and recognises the events the application made itself.
//
// Modifier state travels as a flags word with one bit per modifier key; the
// tap fills it from the keyboard's state of the eight side-specific modifier
// keys (and fn, where a device reports it).
namespace KeyEvents {

// "DICT" read as a big-endian 32-bit number: the tag of the application's own key events.
inline constexpr std::int64_t syntheticMarker = 0x44494354;

bool isOwnEvent(std::int64_t userData, std::int64_t sourcePid, std::int64_t ownPid);
// The modifier's bit in the flags word; caps lock has none (it toggles and is never stale).
std::optional<std::uint64_t> deviceBit(Modifier modifier);
// Held modifiers whose bit is clear, in declaration order.
std::vector<Modifier> staleModifiers(std::uint64_t flags, const std::set<Modifier>& held);
// For one modifier event of the key `keyCode`: releases of the other stale
// modifiers, then at most one change of the key's own modifier towards the
// flags. Caps lock always yields a press and a release.
std::vector<ModifierChange> modifierChanges(int keyCode, std::uint64_t flags, const std::set<Modifier>& held);

} // namespace KeyEvents

} // namespace zorvi
