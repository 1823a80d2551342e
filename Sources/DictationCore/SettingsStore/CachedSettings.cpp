#include "SettingsStore/CachedSettings.h"

#include "Support/Defaults.h"
#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

namespace {

// Reads JSON bytes stored under a key. The result type follows from what `read` returns; the call
// inside decltype is not executed.
template <typename Read>
auto decodedData(const Defaults& defaults, std::string_view key, Read read) -> std::optional<decltype(read(Json()))>
{
    auto data = defaults.data(key);
    if (!data)
        return std::nullopt;
    try {
        return JsonRead::decode(textOf(*data), read);
    } catch (const JsonDecodeError&) {
        // Undecodable data gives the same answer as an absent key, so callers need one fallback
        // for both. Other exception types pass through.
        return std::nullopt;
    }
}

std::vector<StyleTarget> readTargets(const Json& value)
{
    return JsonRead::arrayOf(StyleTarget::fromJson)(value);
}

} // namespace

CachedSettings::CachedSettings(std::shared_ptr<Defaults> defaults)
    : m_defaults(std::move(defaults))
{ }

void CachedSettings::update(const UserSettings& settings)
{
    Defaults& defaults = *m_defaults;
    defaults.set(autoLearnKey, settings.autoLearn);
    defaults.set(uiLanguageKey, settings.uiLanguage);
    defaults.set(hotkeyKey, settings.hotkey);
    defaults.remove(startingStylesKey);
    defaults.remove(styleSiteOrderKey);
    // With no transform chosen the key is removed, so a choice from an earlier profile does not
    // survive the update.
    defaults.setOrRemove(autoApplyTransformKey,
        settings.autoApplyTransform ? std::optional<DefaultsValue>(*settings.autoApplyTransform) : std::nullopt);
    defaults.set(styleTonesKey, settings.tones);
    defaults.set(styleCategoryOverridesKey, settings.categoryOverrides);
    defaults.set(commandKeyKey, settings.commandKey);
    defaults.set(localStorageKey, settings.localStorage);
    defaults.set(cloudStorageKey, settings.cloudStorage);
    defaults.set(contextAwarenessKey, settings.contextAwareness);
}

void CachedSettings::setCustomTransformIds(const std::vector<std::string>& ids)
{
    m_defaults->set(customTransformIdsKey, ids);
}

void CachedSettings::clear()
{
    // A newly cached account value must be added to this list by hand, or it would carry over to
    // the next account. Once their keys are gone, the flags read as true and the maps as empty.
    for (std::string_view key : {autoLearnKey, hotkeyKey, startingStylesKey, commandKeyKey, styleSiteOrderKey,
             localStorageKey, cloudStorageKey, contextAwarenessKey, stylePendingKey, autoApplyTransformKey,
             customTransformIdsKey, styleTonesKey, styleCategoryOverridesKey})
        m_defaults->remove(key);
}

Lang CachedSettings::uiLanguage() const
{
    // An absent value or one other than "ar" gives English.
    return m_defaults->string(uiLanguageKey) == "ar" ? Lang::ar : Lang::en;
}

bool CachedSettings::flag(std::string_view key) const
{
    // The shared default of the three flags is true, while a plain UserSettings starts with
    // autoLearn false.
    return m_defaults->boolean(key).value_or(true);
}

bool CachedSettings::autoLearn() const
{
    return flag(autoLearnKey);
}

bool CachedSettings::cloudStorage() const
{
    return flag(cloudStorageKey);
}

bool CachedSettings::contextAwareness() const
{
    return flag(contextAwarenessKey);
}

std::map<std::string, std::string> CachedSettings::stringMap(std::string_view key) const
{
    return m_defaults->stringDictionary(key).value_or(std::map<std::string, std::string> {});
}

std::map<std::string, std::string> CachedSettings::tones() const
{
    return stringMap(styleTonesKey);
}

std::map<std::string, std::string> CachedSettings::categoryOverrides() const
{
    return stringMap(styleCategoryOverridesKey);
}

std::vector<std::string> CachedSettings::customTransformIds() const
{
    return m_defaults->stringArray(customTransformIdsKey).value_or(std::vector<std::string> {});
}

std::vector<StyleTarget> CachedSettings::styleTargets() const
{
    return decodedData(*m_defaults, styleTargetsKey, readTargets).value_or(std::vector<StyleTarget> {});
}

void CachedSettings::setStyleTargets(const std::vector<StyleTarget>& targets)
{
    OrderedJson list = OrderedJson::array();
    for (const StyleTarget& target : targets)
        list.push_back(target.toJson());
    // An empty list is written as an empty array; the key is not removed, unlike with an empty
    // pending change.
    m_defaults->set(styleTargetsKey, bytesOf(dumpJson(list)));
}

StyleChange CachedSettings::pendingStyle() const
{
    return decodedData(*m_defaults, stylePendingKey, StyleChange::fromJson).value_or(StyleChange {});
}

void CachedSettings::setPendingStyle(const StyleChange& change)
{
    if (change.isEmpty()) {
        m_defaults->remove(stylePendingKey);
        return;
    }
    m_defaults->set(stylePendingKey, bytesOf(dumpJson(change.toJson())));
}

// Dialect, digits, English terms and hotkey are not filled in and stay empty strings.
// WritingPreview::of shows its own defaults for the first three.
UserSettings CachedSettings::offlineSettings() const
{
    UserSettings settings;
    settings.autoLearn = autoLearn();
    settings.uiLanguage = uiLanguage() == Lang::ar ? "ar" : "en";
    settings.commandKey = "off";
    settings.localStorage = "store";
    settings.cloudStorage = true;
    settings.contextAwareness = true;
    settings.improve = true;
    settings.tones = tones();
    settings.cleanupLevel = "light";
    settings.categoryOverrides = categoryOverrides();
    // string() yields an optional, so a removed key arrives here as no transform.
    settings.autoApplyTransform = m_defaults->string(autoApplyTransformKey);
    return settings;
}

} // namespace zorvi
