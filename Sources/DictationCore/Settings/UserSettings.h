#pragma once

#include "Settings/StyleSettingsModel.h"
#include "Styles/PolishOptions.h"
#include "Support/Json.h"

#include <map>
#include <optional>
#include <string>

namespace zorvi {

// The settings synced with the account. The defaults below are those of a
// settings object that holds only its required keys.
struct UserSettings {
    std::string dialect;
    std::string digits;
    std::string englishTerms;
    std::string hotkey;
    bool autoLearn {false};
    std::string uiLanguage;
    // A variant spelling to the spelling the user prefers.
    std::map<std::string, std::string> spelling;
    StyleSettingsModel styles;
    std::string commandKey {"off"};
    std::string localStorage {"store"};
    bool cloudStorage {true};
    bool contextAwareness {true};
    bool improve {true};
    // Style category raw value to tone raw value.
    std::map<std::string, std::string> tones;
    std::string cleanupLevel {"light"};
    // Style key to style category raw value.
    std::map<std::string, std::string> categoryOverrides;
    std::optional<std::string> autoApplyTransform;
    PolishOptions polish;

    static UserSettings fromJson(const Json& value);
    // Every key is written but "autoApplyTransform", which is left out when none.
    OrderedJson toJson() const;

    bool operator==(const UserSettings&) const = default;
};

} // namespace zorvi
