/*
 * Exercises the model behind the style settings, built from the user's saved settings and a
 * catalogue of targets. A dictation's application and host become a list of keys, the first key
 * with an override or catalogue entry gives the category, and the category gives the tone. Editing
 * methods update the model at once and return a StyleChange with just the tones, overrides or
 * cleanup level that differ, empty when nothing did. In such a change an override with an empty
 * value means removal.
 */
#include "Settings/StyleModel.h"
#include "Settings/UserSettings.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

const UserSettings noSettings;

// The name is made to differ from the id, so a row that mixes up the two fails its comparison.
StyleTarget target(std::string id, std::vector<std::string> keys, std::optional<std::string> category)
{
    return {id, id + " name", "", std::move(keys), std::move(category)};
}

UserSettings withOverrides(std::map<std::string, std::string> overrides)
{
    UserSettings settings;
    settings.categoryOverrides = std::move(overrides);
    return settings;
}

TEST(StyleModel, KeepsOnlyKnownTonesThatTheirCategoryAllows)
{
    UserSettings settings;
    // One entry of five survives: excited is not allowed for personal, nor very_casual for email,
    // while mood is no known category and loud no known tone.
    settings.tones = {
        {"personal", "excited"}, {"work", "excited"}, {"email", "very_casual"}, {"mood", "formal"}, {"other", "loud"}};
    EXPECT_EQ(StyleModel(settings, {}).tones, (std::map<StyleCategory, Tone> {{StyleCategory::work, Tone::excited}}));

    // The saved level is matched exactly, so None with a capital falls back to light just as an
    // empty or unknown value does.
    const std::pair<std::string, CleanupLevel> levels[] = {
        {"", CleanupLevel::light},
        {"heavy", CleanupLevel::light},
        {"None", CleanupLevel::light},
        {"none", CleanupLevel::none},
        {"medium", CleanupLevel::medium},
    };
    for (const auto& [raw, level] : levels) {
        settings.cleanupLevel = raw;
        EXPECT_EQ(StyleModel(settings, {}).cleanupLevel, level) << raw;
    }
}

TEST(StyleModel, ChoosingANotAllowedOrTheSameToneChangesNothing)
{
    StyleModel model;
    // A refused tone must leave the model untouched as well as return an empty change, hence the
    // look at hasTones.
    EXPECT_TRUE(model.choose(Tone::veryCasual, StyleCategory::work).isEmpty());
    EXPECT_FALSE(model.hasTones());

    const StyleChange chosen = model.choose(Tone::veryCasual, StyleCategory::personal);
    EXPECT_EQ(chosen, (StyleChange {{{"personal", "very_casual"}}, {}, std::nullopt}));
    EXPECT_EQ(model.selected(StyleCategory::personal), Tone::veryCasual);
    EXPECT_TRUE(model.choose(Tone::veryCasual, StyleCategory::personal).isEmpty());

    EXPECT_EQ(model.setCleanupLevel(CleanupLevel::medium), (StyleChange {{}, {}, "medium"}));
    EXPECT_TRUE(model.setCleanupLevel(CleanupLevel::medium).isEmpty());
}

TEST(StyleModel, TheKeysOfADictationTargetGoFromTheSiteToTheApplication)
{
    EXPECT_EQ(StyleModel::targetKeys("com.example.mail", "mail.example.com"),
        (std::vector<std::string> {"site:mail.example.com", "site:example.com", "app:com.example.mail"}));
    // The host is trimmed, lowercased and stripped of its port and leading www before the keys are
    // made. The parent domain follows the full host, and the walk stops before the bare com.
    EXPECT_EQ(StyleModel::targetKeys("browser", " WWW.Mail.Example.com:8443 "),
        (std::vector<std::string> {"site:mail.example.com", "site:example.com", "app:browser"}));
    // A host of a single label gives no site key, so the application alone can decide.
    EXPECT_EQ(StyleModel::targetKeys("browser", "intranet"), (std::vector<std::string> {"app:browser"}));
    EXPECT_TRUE(StyleModel::targetKeys("", std::nullopt).empty());
}

TEST(StyleModel, TheMostSpecificKeyDecidesACategoryAndAnOverrideBeatsTheCatalogue)
{
    const std::vector<StyleTarget> targets {
        target("webmail", {"site:mail.example.com"}, "email"),
        target("chat", {"app:chat"}, "personal"),
    };
    // Specificity is settled before the source: for mail.example.com the catalogue's exact key is
    // reached before the override on example.com, giving email. For docs.example.com no exact key
    // exists, so the parent's override gives work.
    const StyleModel parentOverride(withOverrides({{"site:example.com", "work"}}), targets);
    EXPECT_EQ(parentOverride.category("browser", "mail.example.com"), StyleCategory::email);
    EXPECT_EQ(parentOverride.category("browser", "docs.example.com"), StyleCategory::work);

    // Here override and catalogue entry share one key, and the override wins.
    const StyleModel siteOverride(withOverrides({{"site:mail.example.com", "work"}}), targets);
    EXPECT_EQ(siteOverride.category("browser", "mail.example.com"), StyleCategory::work);
    EXPECT_EQ(siteOverride.category("chat", "unknown.org"), StyleCategory::personal) << "the app answers last";

    EXPECT_EQ(siteOverride.category("", std::nullopt), StyleCategory::other);
    EXPECT_EQ(StyleModel(noSettings, {}).category("chat", "mail.example.com"), StyleCategory::other);
}

TEST(StyleModel, TheToneLabelNeedsATonePickedForTheCategory)
{
    UserSettings settings;
    settings.tones = {{"personal", "casual"}};
    const StyleModel model(settings, {target("chat", {"app:chat"}, "personal")});
    EXPECT_EQ(model.toneLabel("chat", std::nullopt), (std::pair {Tone::casual, StyleCategory::personal}));
    // The editor falls under other, for which no tone was picked, so there is no label rather than
    // a default one.
    EXPECT_EQ(model.toneLabel("editor", std::nullopt), std::nullopt);
}

TEST(StyleModel, ATargetWithoutAKnownCategoryStandsUnderOther)
{
    // A missing category and an unknown one, games, are treated alike; the rows still count as
    // built in, not as the user's own.
    const StyleModel model(noSettings,
        {target("a", {"app:a"}, std::nullopt), target("b", {"app:b"}, "games"), target("c", {"app:c"}, "work")});
    const std::vector<StyleApp> other = model.apps(StyleCategory::other);
    ASSERT_EQ(other.size(), 2u);
    EXPECT_EQ(other[0], (StyleApp {"a", "a name", {"app:a"}, StyleCategory::other}));
    EXPECT_EQ(other[1].builtIn, StyleCategory::other);
    EXPECT_FALSE(other[1].isUserOwn());
}

TEST(StyleModel, AnUnlistedTargetStillDecidesButIsNotShown)
{
    // A single key that can match is enough to list a target. An application key ending in .exe,
    // in either case, cannot match, nor can a key with an unknown prefix.
    const StyleTarget windowsOnly = target("notes", {"app:Notes.EXE", "site:notes.example.com"}, "work");
    const StyleTarget program = target("pad", {"app:Pad.exe"}, "work");
    EXPECT_TRUE(StyleModel::desktopCanMatch(windowsOnly)) << "its site key can match here";
    EXPECT_FALSE(StyleModel::desktopCanMatch(program));
    EXPECT_FALSE(StyleModel::desktopCanMatch(target("odd", {"bundle:x"}, "work")));
    EXPECT_FALSE(StyleModel::desktopCanMatch(target("none", {}, "work")));

    // The filter passed last takes the target out of the visible list, yet its override still
    // decides the category.
    const StyleModel model(withOverrides({{"app:Pad.exe", "email"}}), {program}, StyleModel::desktopCanMatch);
    EXPECT_TRUE(model.targets.empty());
    EXPECT_TRUE(model.apps(StyleCategory::email).empty()) << "an override of an unlisted target is no own row";
    EXPECT_EQ(model.category("Pad.exe", std::nullopt), StyleCategory::email);

    // Even with a filter that refuses everything, looking up a host finds the catalogue's row.
    const StyleModel catalogue(
        noSettings, {target("pads", {"site:pad.example.com"}, "work")}, [](const StyleTarget&) { return false; });
    EXPECT_EQ(catalogue.app("pad.example.com"),
        (StyleApp {"pads", "pads name", {"site:pad.example.com"}, StyleCategory::work}));
}

TEST(StyleModel, TargetRowsComeFirstAndOwnRowsSortByCodePoint)
{
    // Target rows keep the catalogue's order, z before a. Own rows follow by code point, where the
    // capital Z of Zoom comes before the small a of alpha.com.
    const StyleModel model(withOverrides({{"site:zeta.com", "work"}, {"site:alpha.com", "work"}, {"app:Zoom", "work"},
                               {"site:mail.example.com", "personal"}}),
        {target("z", {"app:z"}, "work"), target("mail", {"site:mail.example.com"}, "email"),
            target("a", {"app:a"}, "work")});
    std::vector<std::string> names;
    for (const StyleApp& row : model.apps(StyleCategory::work))
        names.push_back(row.name);
    EXPECT_EQ(names, (std::vector<std::string> {"z name", "a name", "Zoom", "alpha.com", "zeta.com"}));
    ASSERT_EQ(model.apps(StyleCategory::personal).size(), 1u);
    EXPECT_EQ(model.apps(StyleCategory::personal)[0].id, "mail") << "a target's override moves the target's row";
}

TEST(StyleModel, MovingATargetHomeRemovesOnlyTheOverridesItHas)
{
    // The target has two keys and an override on one of them, which is enough to move its row to
    // work.
    StyleModel model(
        withOverrides({{"app:mail", "work"}}), {target("mail", {"app:mail", "site:mail.example.com"}, "email")});
    const StyleApp row = *model.app("mail.example.com");
    EXPECT_EQ(model.category(row), StyleCategory::work);

    // Email is the target's built-in category, so moving there clears the override on app:mail and
    // writes nothing for the site key, which had none. Moving elsewhere writes both keys.
    EXPECT_EQ(model.move(row, StyleCategory::email), (StyleChange {{}, {{"app:mail", ""}}, std::nullopt}));
    EXPECT_TRUE(model.overrides.empty());
    EXPECT_EQ(model.category(row), StyleCategory::email);

    EXPECT_EQ(model.move(row, StyleCategory::personal),
        (StyleChange {{}, {{"app:mail", "personal"}, {"site:mail.example.com", "personal"}}, std::nullopt}));
    EXPECT_TRUE(model.move(row, StyleCategory::personal).isEmpty());
    // A row without keys has nothing to write an override under, so moving it changes nothing.
    EXPECT_TRUE(model.move(StyleApp {"empty", "empty", {}, StyleCategory::work}, StyleCategory::email).isEmpty());
}

TEST(StyleModel, TheUsersOwnWebsitesAreAddedMovedAndRemoved)
{
    StyleModel model;
    EXPECT_TRUE(model.removeWebsite("example.com").isEmpty());
    EXPECT_EQ(model.app("example.com"), std::nullopt);

    EXPECT_EQ(model.addWebsite("example.com", StyleCategory::work),
        (StyleChange {{}, {{"site:example.com", "work"}}, std::nullopt}));
    EXPECT_TRUE(model.addWebsite("example.com", StyleCategory::work).isEmpty());
    const StyleApp row = *model.app("example.com");
    // The row exists through its override alone: its id is the key itself, and with no built-in
    // category it counts as the user's own.
    EXPECT_EQ(row, (StyleApp {"site:example.com", "example.com", {"site:example.com"}, std::nullopt}));
    EXPECT_EQ(row.host(), "example.com");

    // An own row has no home category to return to, so a move rewrites the override's value;
    // removal is what clears it.
    EXPECT_EQ(model.move(row, StyleCategory::email), (StyleChange {{}, {{"site:example.com", "email"}}, std::nullopt}));
    EXPECT_EQ(model.apps(StyleCategory::email), (std::vector<StyleApp> {row})) << "still the user's own row";

    EXPECT_EQ(model.removeWebsite("example.com"), (StyleChange {{}, {{"site:example.com", ""}}, std::nullopt}));
    EXPECT_TRUE(model.apps(StyleCategory::email).empty());
}

// Installed applications are looked up by their app key and websites by their site key, so an id
// known to one lookup is not found by the other.
TEST(StyleModel, AnInstalledApplicationIsTheCataloguesRowOrTheUsersOwn)
{
    StyleModel model(UserSettings {}, {{"chat", "Chat", "", {"app:chat"}, "personal"}});
    EXPECT_EQ(model.installedApp("chat")->id, "chat");
    EXPECT_EQ(model.installedApp("Chat"), std::nullopt) << "ids are compared exactly";
    EXPECT_EQ(model.app("chat"), std::nullopt) << "an application is no website";

    EXPECT_EQ(model.addApp("org.example.Notes", StyleCategory::work),
        (StyleChange {{}, {{"app:org.example.Notes", "work"}}, std::nullopt}));
    EXPECT_TRUE(model.addApp("org.example.Notes", StyleCategory::work).isEmpty());
    const StyleApp row = *model.installedApp("org.example.Notes");
    EXPECT_EQ(row, (StyleApp {"app:org.example.Notes", "org.example.Notes", {"app:org.example.Notes"}, std::nullopt}));
    EXPECT_EQ(row.host(), std::nullopt) << "so it offers no Remove";
    EXPECT_EQ(model.apps(StyleCategory::work), (std::vector<StyleApp> {row}));
}

} // namespace
} // namespace zorvi
