#pragma once

#include "Support/Json.h"

#include <cstdint>
#include <optional>

namespace zorvi {

// Counts of profile items by collection.
struct ItemCounts {
    std::int64_t dictionary {0};
    std::int64_t replacements {0};
    std::int64_t snippets {0};

    std::int64_t total() const { return dictionary + replacements + snippets; }

    Json toJson() const;
    // All three keys required, each an integer.
    static std::optional<ItemCounts> fromJson(const Json& value);

    bool operator==(const ItemCounts&) const = default;
};

} // namespace zorvi
