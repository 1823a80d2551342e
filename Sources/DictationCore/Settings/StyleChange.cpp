/*
 * Holds style edits as sparse maps that can be merged, laid over settings, turned into a patch and
 * subtracted again. The patch is built on the result of applying the edits, so it carries whole
 * maps rather than only the edited keys. An empty override value travels through merging as a
 * removal marker until applying it erases the key.
 */
#include "Settings/StyleChange.h"

#include "Settings/StyleModel.h"
#include "Styles/StyleCategory.h"
#include "Styles/Tone.h"
#include "Support/JsonRead.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Both raw strings must parse before the pair is checked. Tone::excited, for example, is refused
// under StyleCategory::personal but accepted under the other categories.
bool allowed(std::string_view category, std::string_view tone)
{
    const auto known = fromRaw<StyleCategory>(category);
    const auto chosen = fromRaw<Tone>(tone);
    if (!known || !chosen)
        return false;
    const std::vector<Tone> tones = StyleModel::allowedTones(*known);
    return std::ranges::find(tones, *chosen) != tones.end();
}

// Drops an entry only if the other map holds the same key with an equal value. {a: x, b: y}
// without {a: x, b: z} leaves {b: y}, so a key edited again since then is kept.
template <typename Map> Map without(const Map& map, const Map& other)
{
    Map kept;
    for (const auto& [key, value] : map) {
        auto found = other.find(key);
        if (found == other.end() || found->second != value)
            kept.emplace(key, value);
    }
    return kept;
}

} // namespace

void StyleChange::merge(const StyleChange& other)
{
    for (const auto& [key, value] : other.tones)
        tones[key] = value;
    for (const auto& [key, value] : other.overrides)
        overrides[key] = value;
    if (other.cleanupLevel)
        cleanupLevel = other.cleanupLevel;
}

UserSettings StyleChange::applied(UserSettings settings) const
{
    for (const auto& [key, value] : tones)
        settings.tones[key] = value;
    for (const auto& [key, value] : overrides) {
        if (value.empty())
            settings.categoryOverrides.erase(key);
        else
            settings.categoryOverrides[key] = value;
    }
    if (cleanupLevel)
        settings.cleanupLevel = *cleanupLevel;
    return settings;
}

Json::object_t StyleChange::patch(const UserSettings& settings) const
{
    const UserSettings after = applied(settings);
    Json::object_t patch;
    if (!tones.empty()) {
        Json::object_t valid;
        for (const auto& [category, tone] : after.tones) {
            if (allowed(category, tone))
                valid[category] = tone;
        }
        patch["tones"] = std::move(valid);
    }
    // The test looks at the edits, not at the result: erasing the last override still sends an
    // empty object, whereas leaving the key out would not tell the receiver about the removal.
    if (!overrides.empty()) {
        Json::object_t valid;
        for (const auto& [key, category] : after.categoryOverrides) {
            if (fromRaw<StyleCategory>(category))
                valid[key] = category;
        }
        patch["categoryOverrides"] = std::move(valid);
    }
    if (cleanupLevel)
        patch["cleanupLevel"] = *cleanupLevel;
    return patch;
}

StyleChange StyleChange::removing(const StyleChange& other) const
{
    StyleChange rest {without(tones, other.tones), without(overrides, other.overrides), cleanupLevel};
    // A level that differs from the other's stays, like a differing map entry.
    if (rest.cleanupLevel == other.cleanupLevel)
        rest.cleanupLevel.reset();
    return rest;
}

StyleChange StyleChange::fromJson(const Json& value)
{
    using namespace JsonRead;
    StyleChange change;
    change.tones = required(value, "tones", asStringMap);
    change.overrides = required(value, "overrides", asStringMap);
    change.cleanupLevel = optional(value, "cleanupLevel", asString);
    return change;
}

OrderedJson StyleChange::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["tones"] = tones;
    json["overrides"] = overrides;
    if (cleanupLevel)
        json["cleanupLevel"] = *cleanupLevel;
    return json;
}

} // namespace zorvi
