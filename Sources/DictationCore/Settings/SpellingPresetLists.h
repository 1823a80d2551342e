#pragma once

#include "Settings/SpellingPreset.h"
#include "Support/Json.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// The service's spelling presets: those for every dialect and, optionally, lists per dialect.
struct SpellingPresetLists {
    std::vector<SpellingPreset> presets;
    std::optional<std::map<std::string, std::vector<SpellingPreset>>> dialects;

    // The dialect's own list when there is one (even an empty one), else `presets`.
    const std::vector<SpellingPreset>& list(const std::optional<std::string>& dialect) const;

    // One unreadable preset anywhere makes the whole record unreadable.
    static SpellingPresetLists fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const SpellingPresetLists&) const = default;
};

} // namespace zorvi
