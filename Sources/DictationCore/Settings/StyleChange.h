#pragma once

#include "Settings/UserSettings.h"
#include "Support/Json.h"

#include <map>
#include <nlohmann/json.hpp>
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

    // The other change's values win.
    void merge(const StyleChange& other);
    UserSettings applied(UserSettings settings) const;
    // The settings patch for this change on the settings: the whole maps it
    // touches, after the change, keeping only known categories and the tones
    // each allows; and the cleanup level when it sets one.
    Json::object_t patch(const UserSettings& settings) const;
    // This change without what the other holds with the same values.
    StyleChange removing(const StyleChange& other) const;

    // "tones" and "overrides" are required, "cleanupLevel" optional.
    static StyleChange fromJson(const Json& value);
    OrderedJson toJson() const;

    bool operator==(const StyleChange&) const = default;
};

} // namespace zorvi
