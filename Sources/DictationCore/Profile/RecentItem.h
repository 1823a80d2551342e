#pragma once

#include "Settings/SpellingPair.h"
#include "Support/Json.h"

#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// An item just learned from the user's corrections.
struct RecentItem {
    std::string id;
    // "spelling", "dictionary" or another kind of the service's.
    std::string kind;
    std::string from;
    std::string to;
    std::vector<std::string> itemIds;
    std::string learnedAt;
    std::optional<SpellingPair> displaced;

    static RecentItem fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const RecentItem&) const = default;
};

} // namespace zorvi
