#pragma once

#include "Shortcuts/KeyChord.h"
#include "Shortcuts/KeyboardInfo.h"
#include "Shortcuts/ShortcutActions.h"
#include "Shortcuts/ShortcutError.h"
#include "Shortcuts/ShortcutTarget.h"

#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zorvi {

// The user's bindings. Every validation answers an error or nothing; a
// mutation that answers an error leaves the set as it was.
struct ShortcutSet {
    // A key present with an empty list means "no chord", which differs from a
    // missing key (see fillingMissing).
    std::map<ShortcutAction, std::vector<KeyChord>> bindings {};
    // Custom transform id → its one chord.
    std::map<std::string, KeyChord> custom {};

    // Right Alt to talk, + Space for hands-free, Escape to cancel, …
    static ShortcutSet defaults();
    // The hands-free chord that goes with a talk chord: Right Alt or Right
    // Ctrl with the other of the two, else the talk chord + Space.
    static KeyChord handsFreePartner(const KeyChord& talk);
    // The defaults with talk on fn (or Ctrl + Alt without one) and hands-free on it + Space.
    static ShortcutSet alternativePreset(FnKey fnKey);

    // The action's list; empty when its key is missing.
    const std::vector<KeyChord>& chords(ShortcutAction action) const;
    // The first action, in ShortcutActions::all order, whose list holds the chord.
    std::optional<ShortcutAction> action(const KeyChord& chord) const;
    std::optional<KeyChord> customChord(const std::string& id) const;

    // The binding rules, independent of other bindings.
    static std::optional<ShortcutError> ruleError(const KeyChord& chord, ShortcutAction action);
    // The rules plus the in-use check; a chord may keep its own place when it
    // replaces itself.
    std::optional<ShortcutError> check(
        const KeyChord& chord, ShortcutAction action, const std::optional<KeyChord>& replacing) const;
    // Capacity, then the in-use check.
    std::optional<ShortcutError> validate(const KeyChord& chord, ShortcutAction action) const;
    std::optional<ShortcutError> validate(const KeyChord& chord, const ShortcutTarget& target) const;
    // Rules for customTransform, then in use by any action or by another id.
    std::optional<ShortcutError> validateCustom(const KeyChord& chord, const std::string& id) const;

    std::optional<ShortcutError> add(const KeyChord& chord, ShortcutAction action);
    // An old chord that is not in the list makes this an add (capacity included).
    std::optional<ShortcutError> replace(const KeyChord& old, const KeyChord& chord, ShortcutAction action);
    // Removes every equal chord of the action; a missing key stays missing.
    void remove(const KeyChord& chord, ShortcutAction action);
    // No chord removes the id's entry and always succeeds.
    std::optional<ShortcutError> setCustom(const std::optional<KeyChord>& chord, const std::string& id);
    void removeCustom(const std::string& id);

    // This set's bindings plus the other's custom bindings that still validate,
    // taken by id in ascending order against the set built so far.
    ShortcutSet keepingCustom(const ShortcutSet& other) const;
    // Custom bindings reduced to the given ids.
    ShortcutSet keepingCustom(const std::set<std::string>& ids) const;
    // Rule-breaking chords dropped and lists cut to their capacity; duplicates
    // between actions survive.
    ShortcutSet sanitized() const;
    // Missing action keys taken from the other set; present ones left alone.
    ShortcutSet fillingMissing(const ShortcutSet& other) const;

    // The stored form: all thirteen actions under "bindings", and "custom".
    nlohmann::ordered_json toJson() const;
    // Lenient: nothing when "bindings" is not an object; otherwise unreadable
    // parts are dropped (unknown actions, non-array lists, unreadable chords).
    static std::optional<ShortcutSet> fromJson(const nlohmann::json& value);

    bool operator==(const ShortcutSet&) const = default;
};

} // namespace zorvi
