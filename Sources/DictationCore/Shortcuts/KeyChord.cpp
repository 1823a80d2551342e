/*
 * Converts chords to and from JSON and builds their display text. Both the caps and the stored
 * names walk the fixed cap order, so equal chords look and serialize alike. Reading is strict
 * about bad values, which throw, but lenient about absent fields, which leave that part of the
 * chord empty.
 */
#include "Shortcuts/KeyChord.h"

#include "Shortcuts/KeyCaps.h"
#include "Support/JsonRead.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

std::optional<int> optionalInt(const Json& object, std::string_view key)
{
    const std::optional<std::int64_t> number = JsonRead::optional(object, key, JsonRead::asInteger);
    if (!number)
        return std::nullopt;
    // Checked before the cast, which would otherwise turn 4294967326 (2^32 + 30) into 30, the code
    // of another key.
    if (*number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        throw JsonDecodeError(std::string(key), "number out of range");
    return static_cast<int>(*number);
}

std::set<Modifier> readModifiers(const Json& value)
{
    std::set<Modifier> modifiers;
    for (const std::string& raw : JsonRead::asStrings(value)) {
        const std::optional<Modifier> modifier = fromRaw<Modifier>(raw);
        // One unknown name rejects the whole chord. Skipping it would leave a chord with fewer
        // modifiers, which other key presses could match.
        if (!modifier)
            throw JsonDecodeError({}, "unknown modifier");
        modifiers.insert(*modifier);
    }
    return modifiers;
}

} // namespace

int KeyChord::keyCount() const
{
    // Ctrl+Alt+D counts 2 modifiers and 1 key, so 3.
    return static_cast<int>(modifiers.size()) + (keyCode ? 1 : 0) + (mouseButton ? 1 : 0);
}

std::vector<std::string> KeyChord::caps() const
{
    std::vector<std::string> caps;
    // Iterating the set itself would give the enum's order, where Super comes before Shift; the
    // cap order puts Shift first.
    for (Modifier modifier : Modifiers::capOrder) {
        if (modifiers.contains(modifier))
            caps.push_back(Modifiers::cap(modifier));
    }
    if (keyCode)
        caps.push_back(KeyCaps::name(*keyCode));
    if (mouseButton)
        caps.push_back(KeyCaps::mouseButtonName(*mouseButton));
    return caps;
}

std::string KeyChord::description() const
{
    std::string text;
    for (const std::string& cap : caps()) {
        // The separator goes in only after the first cap, so a chord without keys gives an empty
        // string.
        if (!text.empty())
            text += "+";
        text += cap;
    }
    return text;
}

OrderedJson KeyChord::toJson() const
{
    OrderedJson json = OrderedJson::object();
    OrderedJson names = OrderedJson::array();
    for (Modifier modifier : Modifiers::capOrder) {
        if (modifiers.contains(modifier))
            names.push_back(toRaw(modifier));
    }
    json["modifiers"] = std::move(names);
    if (keyCode)
        json["keyCode"] = *keyCode;
    if (mouseButton)
        json["mouseButton"] = *mouseButton;
    return json;
}

KeyChord KeyChord::fromJson(const Json& value)
{
    JsonRead::expectObject(value);
    KeyChord chord;
    // Duplicate names collapse in the set, and a missing list means no modifiers.
    chord.modifiers = JsonRead::optional(value, "modifiers", readModifiers).value_or(std::set<Modifier> {});
    chord.keyCode = optionalInt(value, "keyCode");
    chord.mouseButton = optionalInt(value, "mouseButton");
    return chord;
}

} // namespace zorvi
