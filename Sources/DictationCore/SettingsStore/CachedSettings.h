#pragma once

#include "Interface/Lang.h"
#include "Settings/StyleChange.h"
#include "Settings/StyleTarget.h"
#include "Settings/UserSettings.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

class Defaults;

// The last known values of the profile settings that the application needs
// before a profile is loaded, kept in the preferences. The service's profile
// stays the source of truth: every installed profile rewrites them. Nothing
// here fails: an unreadable value reads as its default, and a value that
// cannot be encoded is not written.
class CachedSettings {
public:
    static constexpr std::string_view autoLearnKey = "autoLearn";
    static constexpr std::string_view uiLanguageKey = "uiLanguage";
    static constexpr std::string_view hotkeyKey = "hotkey";
    static constexpr std::string_view commandKeyKey = "commandKey";
    static constexpr std::string_view localStorageKey = "localStorage";
    static constexpr std::string_view cloudStorageKey = "cloudStorage";
    static constexpr std::string_view contextAwarenessKey = "contextAwareness";
    static constexpr std::string_view autoApplyTransformKey = "autoApplyTransform";
    static constexpr std::string_view customTransformIdsKey = "customTransformIds";
    static constexpr std::string_view styleTonesKey = "styleTones";
    static constexpr std::string_view styleCategoryOverridesKey = "styleCategoryOverrides";
    static constexpr std::string_view stylePendingKey = "stylePending";
    static constexpr std::string_view styleTargetsKey = "styleTargets.v1";
    // Keys of an earlier version, removed whenever the cache is written.
    static constexpr std::string_view startingStylesKey = "startingStyles";
    static constexpr std::string_view styleSiteOrderKey = "styleSiteOrder";

    explicit CachedSettings(std::shared_ptr<Defaults> defaults);

    // Writes every cached setting but the custom transform ids, the pending
    // style change and the style targets.
    void update(const UserSettings& settings);
    void setCustomTransformIds(const std::vector<std::string>& ids);
    // Forgets the account's values; the interface language and the style
    // targets belong to the machine and stay.
    void clear();

    Lang uiLanguage() const;
    bool autoLearn() const;
    bool cloudStorage() const;
    bool contextAwareness() const;
    std::map<std::string, std::string> tones() const;
    std::map<std::string, std::string> categoryOverrides() const;
    std::vector<std::string> customTransformIds() const;

    std::vector<StyleTarget> styleTargets() const;
    void setStyleTargets(const std::vector<StyleTarget>& targets);
    StyleChange pendingStyle() const;
    // The empty change removes the key.
    void setPendingStyle(const StyleChange& change);

    // Settings to work with while no profile is loaded.
    UserSettings offlineSettings() const;

private:
    bool flag(std::string_view key) const;
    std::map<std::string, std::string> stringMap(std::string_view key) const;

    std::shared_ptr<Defaults> m_defaults;
};

} // namespace zorvi
