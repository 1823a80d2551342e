/*
 * Reads and writes the general preset list together with the optional lists per dialect, and picks
 * the list for a dialect, falling back to the general one.
 */
#include "Settings/SpellingPresetLists.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

OrderedJson presetsJson(const std::vector<SpellingPreset>& presets)
{
    OrderedJson json = OrderedJson::array();
    for (const auto& preset : presets)
        json.push_back(preset.toJson());
    return json;
}

} // namespace

const std::vector<SpellingPreset>& SpellingPresetLists::list(const std::optional<std::string>& dialect) const
{
    // The result is a reference into this record, so it is valid only while the record lives and
    // its lists stay unchanged.
    if (dialect && dialects) {
        if (auto it = dialects->find(*dialect); it != dialects->end())
            return it->second;
    }
    return presets;
}

SpellingPresetLists SpellingPresetLists::fromJson(const Json& value)
{
    using namespace JsonRead;
    SpellingPresetLists lists;
    lists.presets = required(value, "presets", arrayOf(SpellingPreset::fromJson));
    lists.dialects = optional(value, "dialects", objectOf(arrayOf(SpellingPreset::fromJson)));
    return lists;
}

OrderedJson SpellingPresetLists::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["presets"] = presetsJson(presets);
    // Without dialects the key is left out, while an empty map is written as an empty object,
    // which keeps the two states apart.
    if (dialects) {
        OrderedJson byDialect = OrderedJson::object();
        for (const auto& [dialect, list] : *dialects)
            byDialect[dialect] = presetsJson(list);
        json["dialects"] = std::move(byDialect);
    }
    return json;
}

} // namespace zorvi
