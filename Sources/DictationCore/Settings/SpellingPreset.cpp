#include "Settings/SpellingPreset.h"

#include "Settings/SpellingMap.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>
#include <set>

namespace zorvi {

std::optional<std::string> SpellingPreset::chosen(const std::map<std::string, std::string>& spelling) const
{
    if (auto it = spelling.find(variant); it != spelling.end() && it->second == preferred)
        return preferred;
    if (auto it = spelling.find(preferred); it != spelling.end() && it->second == variant)
        return variant;
    return std::nullopt;
}

std::vector<SpellingPair> SpellingPreset::customPairs(
    const std::map<std::string, std::string>& spelling, const std::vector<SpellingPreset>& shown)
{
    std::set<std::string> presetSpellings;
    for (const auto& preset : shown) {
        presetSpellings.insert(preset.preferred);
        presetSpellings.insert(preset.variant);
    }
    std::vector<SpellingPair> pairs;
    for (const auto& [variant, preferred] : spelling) {
        if (!presetSpellings.contains(variant))
            pairs.push_back({variant, preferred});
    }
    SpellingMap::sortByCanonicalOrder(pairs, [](const SpellingPair& pair) -> const std::string& { return pair.from; });
    return pairs;
}

SpellingPreset SpellingPreset::fromJson(const Json& value)
{
    using namespace JsonRead;
    SpellingPreset preset;
    preset.preferred = required(value, "preferred", asString);
    preset.variant = required(value, "variant", asString);
    preset.contextual = optional(value, "contextual", asBool);
    return preset;
}

OrderedJson SpellingPreset::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["preferred"] = preferred;
    json["variant"] = variant;
    if (contextual)
        json["contextual"] = *contextual;
    return json;
}

} // namespace zorvi

std::size_t std::hash<zorvi::SpellingPreset>::operator()(const zorvi::SpellingPreset& preset) const noexcept
{
    std::size_t seed = std::hash<std::string> {}(preset.preferred);
    const auto combine
        = [&seed](std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); };
    combine(std::hash<std::string> {}(preset.variant));
    combine(preset.contextual ? std::hash<bool> {}(*preset.contextual) + 1 : 0);
    return seed;
}
