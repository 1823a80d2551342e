/*
 * Converts the synced settings between JSON and UserSettings. Reading goes key by key through the
 * JsonRead helpers, which differ in how they treat a key that is not there, while writing puts out
 * the current values under the same names. A new setting therefore needs a line in both functions
 * and a matching default in the struct, or it is lost on a round trip.
 */
#include "Settings/UserSettings.h"

#include "Support/JsonRead.h"

#include <nlohmann/json.hpp>

namespace zorvi {

UserSettings UserSettings::fromJson(const Json& value)
{
    using namespace JsonRead;
    using StringMap = std::map<std::string, std::string>;
    UserSettings settings;
    // The seven keys read with `required` have no fallback here, so an object without one of them
    // does not give a settings value.
    settings.dialect = required(value, "dialect", asString);
    settings.digits = required(value, "digits", asString);
    settings.englishTerms = required(value, "englishTerms", asString);
    settings.hotkey = required(value, "hotkey", asString);
    settings.autoLearn = required(value, "autoLearn", asBool);
    settings.uiLanguage = required(value, "uiLanguage", asString);
    settings.spelling = required(value, "spelling", asStringMap);
    // `optional` hands the absence back to this code, and value_or then supplies the replacement:
    // the empty style model here, "off" for the command key below.
    settings.styles = optional(value, "styles", StyleSettingsModel::fromJson).value_or(StyleSettingsModel::empty());
    settings.commandKey = optional(value, "commandKey", asString).value_or("off");
    // From here on the third argument is the value for a missing key. It must equal the member's
    // default in the struct, as with "store" here.
    settings.localStorage = lenient(value, "localStorage", std::string("store"), asString);
    settings.cloudStorage = lenient(value, "cloudStorage", true, asBool);
    settings.contextAwareness = lenient(value, "contextAwareness", true, asBool);
    settings.tones = lenient(value, "tones", StringMap {}, asStringMap);
    settings.cleanupLevel = lenient(value, "cleanupLevel", std::string("light"), asString);
    settings.categoryOverrides = lenient(value, "categoryOverrides", StringMap {}, asStringMap);
    // The fallback is an empty optional, which keeps "no transform" apart from a transform stored
    // as an empty string.
    settings.autoApplyTransform = lenient(value, "autoApplyTransform", std::optional<std::string> {}, asString);
    settings.polish = lenient(value, "polish", PolishOptions::standard(), PolishOptions::fromJson);
    settings.improve = lenient(value, "improve", true, asBool);
    return settings;
}

OrderedJson UserSettings::toJson() const
{
    OrderedJson json = OrderedJson::object();
    json["dialect"] = dialect;
    json["digits"] = digits;
    json["englishTerms"] = englishTerms;
    json["hotkey"] = hotkey;
    json["autoLearn"] = autoLearn;
    json["uiLanguage"] = uiLanguage;
    json["spelling"] = spelling;
    json["styles"] = styles.toJson();
    json["commandKey"] = commandKey;
    json["localStorage"] = localStorage;
    json["cloudStorage"] = cloudStorage;
    json["contextAwareness"] = contextAwareness;
    json["tones"] = tones;
    json["cleanupLevel"] = cleanupLevel;
    json["categoryOverrides"] = categoryOverrides;
    // Leaving the key out lets fromJson read the setting back as none.
    if (autoApplyTransform)
        json["autoApplyTransform"] = *autoApplyTransform;
    json["polish"] = polish.toJson();
    json["improve"] = improve;
    return json;
}

} // namespace zorvi
