#pragma once

#include "Shortcuts/ShortcutSet.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

class Defaults;

// The user's shortcut set in the preferences, and the bridge from the older
// profile keys ("hotkey", "commandKey") that held one talk key and one command key.
namespace LocalShortcuts {

inline constexpr std::string_view key = "shortcuts.v1";
inline constexpr std::string_view legacyHotkeyKey = "hotkey";
inline constexpr std::string_view legacyCommandKeyKey = "commandKey";
inline constexpr std::string_view awaitingProfileKey = "shortcuts.v1.awaitingProfile";

// The stored set, repaired in memory; unreadable data is replaced by the
// defaults on disk, and a first launch stores the set migrated from the legacy keys.
ShortcutSet load(Defaults& defaults);
void save(const ShortcutSet& set, Defaults& defaults);
// The user applied a set: it wins over any profile still to arrive.
void saveChosen(const ShortcutSet& set, Defaults& defaults);
// Once, after a first launch without a legacy hotkey: the set built from the
// profile's keys when the local set is still the untouched default and the
// profile gives another; it is stored and must be put in force.
std::optional<ShortcutSet> adoptProfileKeys(
    const std::optional<std::string>& hotkey, const std::optional<std::string>& commandKey, Defaults& defaults);

// The defaults with the talk, hands-free and command keys of the legacy choices.
ShortcutSet migrated(const std::optional<std::string>& hotkey, const std::optional<std::string>& commandKey);

} // namespace LocalShortcuts

} // namespace zorvi
