/*
 * Decodes UserSettings from JSON and pins how strictly each key is read. Some keys fall back to
 * their default on a wrong type, some accept null but throw JsonDecodeError on a wrong type, and a
 * wrong type in a required key throws as well. The tests start from one minimal valid object and
 * change a single key, so a result can be traced to that key.
 */
#include "Settings/UserSettings.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

Json requiredOnly()
{
    return Json::parse(R"({"dialect":"egyptian","digits":"western","englishTerms":"latin","hotkey":"rightOption",)"
                       R"("autoLearn":true,"uiLanguage":"en","spelling":{"a":"b"}})");
}

UserSettings readWith(const char* key, const Json& value)
{
    Json json = requiredOnly();
    // Adds the key or replaces its value, so a required key such as autoLearn can be given a wrong
    // type too.
    json[key] = value;
    return UserSettings::fromJson(json);
}

TEST(UserSettings, RequiredKeysAloneGiveTheDocumentedDefaults)
{
    // Fields not set here keep the values of a default-constructed object, so the equality below
    // ties the decoder's defaults to those of the struct. The checks after it pin the values
    // themselves.
    UserSettings expected;
    expected.dialect = "egyptian";
    expected.digits = "western";
    expected.englishTerms = "latin";
    expected.hotkey = "rightOption";
    expected.autoLearn = true;
    expected.uiLanguage = "en";
    expected.spelling = {{"a", "b"}};
    const UserSettings settings = UserSettings::fromJson(requiredOnly());
    EXPECT_EQ(settings, expected);
    EXPECT_EQ(settings.styles, StyleSettingsModel::empty());
    EXPECT_EQ(settings.commandKey, "off");
    EXPECT_EQ(settings.localStorage, "store");
    EXPECT_TRUE(settings.cloudStorage && settings.contextAwareness && settings.improve);
    EXPECT_EQ(settings.cleanupLevel, "light");
    EXPECT_EQ(settings.autoApplyTransform, std::nullopt);
    EXPECT_EQ(settings.polish, PolishOptions::standard());
}

TEST(UserSettings, LenientKeysFallBackAsAWhole)
{
    EXPECT_TRUE(readWith("cloudStorage", "no").cloudStorage);
    // A number is not converted to a Boolean: 0 gives the default true, not false.
    EXPECT_TRUE(readWith("contextAwareness", 0).contextAwareness);
    EXPECT_EQ(readWith("localStorage", 5).localStorage, "store");
    EXPECT_EQ(readWith("cleanupLevel", nullptr).cleanupLevel, "light");
    // The valid "work" entry is lost along with the bad "email" one, because the map is accepted
    // or dropped as a whole.
    EXPECT_TRUE(readWith("tones", Json::parse(R"({"work": "formal", "email": 2})")).tones.empty());
    EXPECT_TRUE(readWith("categoryOverrides", Json::array()).categoryOverrides.empty());
    EXPECT_EQ(readWith("autoApplyTransform", 3).autoApplyTransform, std::nullopt);
    EXPECT_EQ(readWith("polish", "all").polish, PolishOptions::standard());
    // A proper false is honoured, which shows that the true results above come from the fallback.
    EXPECT_FALSE(readWith("improve", false).improve);
}

TEST(UserSettings, OptionalKeysAcceptNullButFailOnWrongTypes)
{
    EXPECT_EQ(readWith("commandKey", nullptr).commandKey, "off");
    EXPECT_EQ(readWith("styles", nullptr).styles, StyleSettingsModel::empty());
    EXPECT_THROW(readWith("commandKey", 7), JsonDecodeError);
    EXPECT_THROW(readWith("styles", "x"), JsonDecodeError);
    // A starting choice that is not an object fails the whole settings object.
    EXPECT_THROW(readWith("styles", Json::parse(R"({"starting": {"app:x": "formal"}})")), JsonDecodeError);
    EXPECT_THROW(readWith("styles", Json::parse(R"({"signOff": {"name": 1}})")), JsonDecodeError);
    EXPECT_THROW(readWith("spelling", Json::parse(R"({"a": 1})")), JsonDecodeError);
    EXPECT_THROW(readWith("autoLearn", "yes"), JsonDecodeError);
}

TEST(UserSettings, StartingChoicesReadLenientlyInsideEachObject)
{
    // An unknown style name inside a choice does not throw: "casual" becomes asSpoken while the
    // email flag beside it is kept. An empty object gives the default choice.
    const auto styles = readWith("styles",
        Json::parse(R"({"starting": {"app:a": {"style": "casual", "email": true}, "app:b": {}},)"
                    R"("signOff": {"snippetId": "s-1"}})"))
                            .styles;
    EXPECT_EQ(styles.starting.at("app:a"), (StyleChoice {StyleId::asSpoken, true}));
    EXPECT_EQ(styles.starting.at("app:b"), StyleChoice::asSpoken);
    EXPECT_EQ(styles.signOff, (SignOff {std::nullopt, "s-1"}));
    // Writing back gives the normalised form: both choices carry both keys, and the sign-off
    // leaves out the name it does not have. Comparing text also fixes the key order.
    EXPECT_EQ(dumpJson(styles.toJson()),
        R"({"starting":{"app:a":{"style":"as_spoken","email":true},"app:b":{"style":"as_spoken","email":false}},)"
        R"("signOff":{"snippetId":"s-1"}})");
}

} // namespace
} // namespace zorvi
