#pragma once

#include "Support/Json.h"

#include <map>
#include <optional>
#include <string>

namespace zorvi {

// Style edits made on this machine and not yet confirmed by the service.
struct StyleChange {
    // Style category raw value to tone raw value.
    std::map<std::string, std::string> tones;
    // Style-target key to style category raw value; an empty value removes the override.
    std::map<std::string, std::string> overrides;
    std::optional<std::string> cleanupLevel;

    bool isEmpty() const { return tones.empty() && overrides.empty() && !cleanupLevel; }

    // "tones" and "overrides" are required, "cleanupLevel" optional.
    static StyleChange fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const StyleChange&) const = default;
};

} // namespace zorvi
