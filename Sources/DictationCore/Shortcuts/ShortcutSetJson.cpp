/*
 * Converts a shortcut set to JSON and back. Writing puts each listed action's chords under
 * "bindings" and the custom chords, keyed by id, under "custom". Reading is lenient per entry:
 * unknown actions and unreadable chords are skipped, and only a missing or non-object "bindings"
 * rejects the whole value.
 */
#include "Shortcuts/ShortcutSet.h"

#include "Support/JsonField.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Turns a decode error into an absent chord; other exceptions still pass through.
std::optional<KeyChord> readableChord(const Json& value)
{
    try {
        return KeyChord::fromJson(value);
    } catch (const JsonDecodeError&) {
        return std::nullopt;
    }
}

// A list keeps its readable chords in order; one bad chord never costs the others.
std::vector<KeyChord> readableChords(const Json& list)
{
    std::vector<KeyChord> chords;
    for (const Json& element : list) {
        if (auto chord = readableChord(element))
            chords.push_back(std::move(*chord));
    }
    return chords;
}

} // namespace

OrderedJson ShortcutSet::toJson() const
{
    OrderedJson lists = OrderedJson::object();
    for (ShortcutAction action : ShortcutActions::all) {
        OrderedJson list = OrderedJson::array();
        for (const KeyChord& chord : chords(action))
            list.push_back(chord.toJson());
        lists[toRawString(action)] = std::move(list);
    }
    OrderedJson customs = OrderedJson::object();
    for (const auto& [id, chord] : custom)
        customs[id] = chord.toJson();
    OrderedJson json = OrderedJson::object();
    json["bindings"] = std::move(lists);
    json["custom"] = std::move(customs);
    return json;
}

std::optional<ShortcutSet> ShortcutSet::fromJson(const Json& value)
{
    const Json* lists = JsonField::find(value, "bindings");
    if (!lists || !lists->is_object())
        return std::nullopt;
    ShortcutSet set;
    for (const auto& [name, list] : lists->items()) {
        const std::optional<ShortcutAction> action = fromRaw<ShortcutAction>(name);
        // A list under customTransform is ignored; custom chords come from their own object below.
        if (!action || *action == ShortcutAction::customTransform || !list.is_array())
            continue;
        // Stored even when nothing was readable: two bad chords leave the action an empty list,
        // not a missing entry.
        set.bindings[*action] = readableChords(list);
    }
    const Json* customs = JsonField::find(value, "custom");
    // Optional: without this object the set still loads and no custom chord is added.
    if (customs && customs->is_object()) {
        for (const auto& [id, element] : customs->items()) {
            if (auto chord = readableChord(element))
                set.custom.emplace(id, std::move(*chord));
        }
    }
    return set;
}

} // namespace zorvi
