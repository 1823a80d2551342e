#pragma once

#include "Settings/SpellingPair.h"
#include "Support/Json.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Two spellings of one word that the service proposes; the user's spelling map chooses between them.
struct SpellingPreset {
    std::string preferred;
    std::string variant;
    std::optional<bool> contextual;

    // The spelling the map selects: `preferred` for the entry variant → preferred,
    // else `variant` for preferred → variant, else none.
    std::optional<std::string> chosen(const std::map<std::string, std::string>& spelling) const;

    // The user's own pairs: the map entries whose key is no spelling of a shown
    // preset, as (from: variant, to: preferred), sorted by variant.
    static std::vector<SpellingPair> customPairs(
        const std::map<std::string, std::string>& spelling, const std::vector<SpellingPreset>& shown);

    static SpellingPreset fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const SpellingPreset&) const = default;
};

} // namespace zorvi

template <> struct std::hash<zorvi::SpellingPreset> {
    std::size_t operator()(const zorvi::SpellingPreset& preset) const noexcept;
};
