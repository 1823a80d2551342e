/*
 * Exercises the local copy of a profile's settings, with an in-memory defaults store underneath.
 * CachedSettings writes through update and the setters and reads each value back through its own
 * getter, while offlineSettings assembles a UserSettings from part of them. The tests share the
 * store with the cache, so they can plant raw values under its keys and see whether a key was
 * removed.
 */
#include "SettingsStore/CachedSettings.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

class CachedSettingsTests : public testing::Test {
protected:
    // Must be declared before the cache: members are initialised in declaration order, and the
    // cache is built from this pointer.
    std::shared_ptr<InMemoryDefaults> defaults {std::make_shared<InMemoryDefaults>()};
    CachedSettings cache {defaults};
};

TEST_F(CachedSettingsTests, aProfilesSettingsRoundTripThroughTheCache)
{
    UserSettings settings;
    settings.autoLearn = false;
    settings.uiLanguage = "ar";
    settings.cloudStorage = false;
    settings.contextAwareness = false;
    settings.tones = {{"work", "formal"}};
    settings.categoryOverrides = {{"app:mail", "email"}};
    settings.autoApplyTransform = "t-1";
    // Planted so that the check further down proves that update removes this key.
    defaults->set(CachedSettings::startingStylesKey, "old");
    cache.update(settings);

    EXPECT_EQ(cache.uiLanguage(), Lang::ar);
    EXPECT_FALSE(cache.autoLearn());
    EXPECT_FALSE(cache.cloudStorage());
    EXPECT_FALSE(cache.contextAwareness());
    EXPECT_FALSE(defaults->contains(CachedSettings::startingStylesKey));
    const UserSettings offline = cache.offlineSettings();
    EXPECT_EQ(offline.uiLanguage, "ar");
    EXPECT_EQ(offline.tones, settings.tones);
    EXPECT_EQ(offline.categoryOverrides, settings.categoryOverrides);
    EXPECT_EQ(offline.autoApplyTransform, "t-1");
    EXPECT_TRUE(offline.cloudStorage) << "the offline settings do not use the cached switches";

    // An empty optional has to remove the stored key, or the old "t-1" would be read back later.
    settings.autoApplyTransform.reset();
    cache.update(settings);
    EXPECT_FALSE(defaults->contains(CachedSettings::autoApplyTransformKey));

    const StyleTarget target {"mail", "Mail", "البريد", {"app:mail"}, "email"};
    cache.setStyleTargets({target});
    cache.setCustomTransformIds({"t-1"});
    // Clearing drops what belongs to the profile, so autoLearn reads as its default true again,
    // but it keeps the language and the style targets.
    cache.clear();
    EXPECT_EQ(cache.uiLanguage(), Lang::ar) << "the language belongs to the machine";
    EXPECT_EQ(cache.styleTargets(), std::vector {target});
    EXPECT_TRUE(cache.customTransformIds().empty());
    EXPECT_TRUE(cache.tones().empty());
    EXPECT_TRUE(cache.autoLearn());
}

TEST_F(CachedSettingsTests, unreadableValuesReadAsTheirDefaults)
{
    // The language code is matched exactly: other letter case, a region suffix or empty text all
    // read as English.
    for (const char* language : {"AR", "ar-EG", ""}) {
        defaults->set(CachedSettings::uiLanguageKey, language);
        EXPECT_EQ(cache.uiLanguage(), Lang::en) << language;
    }
    defaults->set(CachedSettings::autoLearnKey, "false");
    EXPECT_TRUE(cache.autoLearn()) << "text is not a Boolean";
    defaults->set(CachedSettings::styleTonesKey, DefaultsDictionary {{"work", "formal"}, {"email", 1}});
    EXPECT_TRUE(cache.tones().empty()) << "one value that is not text empties the whole dictionary";
    EXPECT_TRUE(cache.offlineSettings().tones.empty());
    // The bytes are valid JSON but the id is a number, and the result is an empty list rather than
    // an error.
    defaults->set(CachedSettings::styleTargetsKey, bytesOf("[{\"id\": 1}]"));
    EXPECT_TRUE(cache.styleTargets().empty());
}

TEST_F(CachedSettingsTests, thePendingStyleChangeIsKeptOnlyWhileItHoldsSomething)
{
    cache.setPendingStyle(StyleChange {{}, {}, "medium"});
    EXPECT_EQ(cache.pendingStyle(), (StyleChange {{}, {}, "medium"})) << "a cleanup level alone is a change";

    // The empty text is a value of its own here: the override entry must survive the round trip
    // and not be dropped as blank.
    const StyleChange change {{{"work", "formal"}}, {{"site:example.com", ""}}, std::nullopt};
    cache.setPendingStyle(change);
    EXPECT_EQ(cache.pendingStyle(), change);

    // Storing an empty change removes the key, so nothing pending and an empty change are the same
    // state to a reader.
    cache.setPendingStyle(StyleChange {});
    EXPECT_FALSE(defaults->contains(CachedSettings::stylePendingKey));
    EXPECT_EQ(cache.pendingStyle(), StyleChange {});

    // Without its overrides the stored change is rejected as a whole, so the readable tone is lost
    // as well.
    defaults->set(CachedSettings::stylePendingKey, bytesOf(R"({"tones": {"work": "formal"}})"));
    EXPECT_EQ(cache.pendingStyle(), StyleChange {}) << "\"overrides\" is required";
}

} // namespace
} // namespace zorvi
