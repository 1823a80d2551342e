/*
 * Loads, stores and migrates the shortcut set. A first load builds it from the legacy keys and, if
 * no hotkey was among them, sets a flag that lets a later profile replace it once. The flag ends
 * when the user applies a set or when a profile is considered, whichever comes first. Loading can
 * therefore write to the preferences, not just read them.
 */
#include "Shortcuts/LocalShortcuts.h"

#include "Shortcuts/HotkeyChoice.h"
#include "Shortcuts/KeyCode.h"
#include "Support/Defaults.h"
#include "Support/Json.h"

#include <nlohmann/json.hpp>

namespace zorvi::LocalShortcuts {

ShortcutSet migrated(const std::optional<std::string>& hotkey, const std::optional<std::string>& commandKey)
{
    ShortcutSet set = ShortcutSet::defaults();
    const HotkeyChoice choice = HotkeyChoices::fromProfileValue(hotkey.value_or(""));
    const KeyChord talk = HotkeyChoices::chord(choice);
    set.bindings[ShortcutAction::pushToTalk] = {talk};
    // The right Super talk key gets an empty hands-free list instead of a partner chord. An absent
    // hotkey compares unequal and takes the partner branch.
    set.bindings[ShortcutAction::handsFree] = hotkey == toRaw(HotkeyChoice::rightSuper)
        ? std::vector<KeyChord> {}
        : std::vector {ShortcutSet::handsFreePartner(talk)};
    // Unlike the talk key, an unknown command string has no fallback: "off" matches no raw value
    // and leaves the command unbound.
    const std::optional<HotkeyChoice> command = fromRaw<HotkeyChoice>(commandKey.value_or("off"));
    // Compared as choices, not strings: an absent hotkey means right Alt, so a command key of
    // "right-option" collides with it and is dropped.
    set.bindings[ShortcutAction::command]
        = command && *command != choice ? std::vector {HotkeyChoices::chord(*command)} : std::vector<KeyChord> {};
    return set;
}

ShortcutSet load(Defaults& defaults)
{
    if (defaults.contains(key)) {
        const std::optional<Bytes> data = defaults.data(key);
        const std::optional<Json> json = data ? parseJson(textOf(*data)) : std::nullopt;
        const std::optional<ShortcutSet> stored = json ? ShortcutSet::fromJson(*json) : std::nullopt;
        // Data of the wrong type, broken JSON and a rejected set all end here.
        if (!stored) {
            const ShortcutSet fresh = ShortcutSet::defaults();
            save(fresh, defaults);
            return fresh;
        }
        // The repairs are not saved, so they are made again on each load.
        return stored->sanitized().fillingMissing(ShortcutSet::defaults());
    }
    const std::optional<std::string> hotkey = defaults.string(legacyHotkeyKey);
    const ShortcutSet set = migrated(hotkey, defaults.string(legacyCommandKeyKey));
    save(set, defaults);
    if (!hotkey)
        defaults.set(awaitingProfileKey, true);
    return set;
}

void save(const ShortcutSet& set, Defaults& defaults)
{
    defaults.set(key, bytesOf(dumpJson(set.toJson())));
}

void saveChosen(const ShortcutSet& set, Defaults& defaults)
{
    save(set, defaults);
    // Without this, a user who deliberately applied the default set could still have it replaced,
    // as it looks untouched.
    defaults.remove(awaitingProfileKey);
}

std::optional<ShortcutSet> adoptProfileKeys(
    const std::optional<std::string>& hotkey, const std::optional<std::string>& commandKey, Defaults& defaults)
{
    if (defaults.boolean(awaitingProfileKey) != true)
        return std::nullopt;
    // Cleared first, so that the profile is considered at most once whatever follows.
    defaults.remove(awaitingProfileKey);
    const ShortcutSet local = load(defaults);
    // This is the set a first launch stores without legacy keys; a difference means there are
    // local choices to keep.
    if (local != migrated(std::nullopt, std::nullopt))
        return std::nullopt;
    ShortcutSet fromProfile = migrated(hotkey, commandKey);
    // An equal set needs no save, and the empty result tells the caller there is nothing to put in
    // force.
    if (fromProfile == local)
        return std::nullopt;
    save(fromProfile, defaults);
    return fromProfile;
}

} // namespace zorvi::LocalShortcuts
