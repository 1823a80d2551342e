/*
 * Covers where the settings window is and what it remembers: the route with its stack of
 * sub-panels, the closed banners, the theme and the times at which figures are refreshed.
 * SettingsRoute, BannerMemory and ThemeChoices are tested on their own first. The store tests then
 * check that their results survive a new store and that showing certain pages moves the store's
 * time on to the clock.
 */
#include "SettingsStore/BannerMemory.h"
#include "SettingsStore/SettingsRoute.h"
#include "SettingsStore/StoreFixture.h"
#include "SettingsStore/ThemeChoice.h"

#include <gmock/gmock.h>

namespace zorvi::test {
namespace {

using testing::ElementsAre;

const SettingsSubpanel shortcuts = ShortcutsSubpanel {};
const SettingsSubpanel microphone = MicrophoneSubpanel {};
// Takes the variant as a parameter because two such sub-panels are equal only when both the
// variant and its number match.
SettingsSubpanel linkedIn(LinkedInVariant variant)
{
    return LinkedInSubpanel {variant};
}

TEST(SettingsRouteTests, pushMovesToTheSubpanelsOwnPanelAndIgnoresARepeatOnTop)
{
    SettingsRoute route {SettingsPanel::account, {}};
    // The microphone belongs to the general panel, so pushing it from the account panel changes
    // the panel as well.
    route.push(microphone);
    EXPECT_EQ(route, (SettingsRoute {SettingsPanel::general, {microphone}}));

    // Showing a panel empties its stack, even when it is already the current one, so the pushes
    // below start from nothing.
    route.show(SettingsPanel::general);
    route.push(shortcuts);
    route.push(shortcuts);
    EXPECT_EQ(route.stack, std::vector {shortcuts});
    route.push(microphone);
    // Only a repeat of the top entry is ignored. The microphone is on top here, so shortcuts may
    // appear a second time.
    route.push(shortcuts);
    EXPECT_EQ(route.stack, (std::vector {shortcuts, microphone, shortcuts}));

    // Moving to another panel starts a new stack: the three general entries are gone and this one
    // stands alone.
    route.push(linkedIn(LinkedInWords {1200}));
    EXPECT_EQ(route, (SettingsRoute {SettingsPanel::account, {linkedIn(LinkedInWords {1200})}}));
    route.push(linkedIn(LinkedInWords {1300}));
    route.push(linkedIn(LinkedInWords {1300}));
    // The stack now holds words 1200, words 1300 and top user 1300; the second push of words 1300
    // was ignored.
    route.push(linkedIn(LinkedInTopUser {1300}));
    EXPECT_EQ(route.stack.size(), 3u) << "another number or another variant is another sub-panel";
}

TEST(SettingsRouteTests, showPopAndClosingTheAccountSubpanelsKeepThePanel)
{
    SettingsRoute route {SettingsPanel::general, {shortcuts}};
    route.show(SettingsPanel::general);
    EXPECT_TRUE(route.stack.empty());
    // Popping an empty stack changes nothing, so the back action needs no check beforehand.
    route.pop();
    EXPECT_EQ(route.panel, SettingsPanel::general);

    // Set directly, since push would begin a new stack at each change of panel and could not build
    // this mix.
    route.stack = {shortcuts, linkedIn(LinkedInWords {1}), microphone, linkedIn(LinkedInTopUser {2})};
    route.closeAccountSubpanels();
    EXPECT_EQ(route, (SettingsRoute {SettingsPanel::general, {shortcuts, microphone}}));
}

TEST(SettingsRouteTests, theBackButtonNamesThePlaceItLeadsTo)
{
    SettingsRoute route;
    EXPECT_EQ(route.backTitle(Lang::en), std::nullopt);
    route.push(microphone);
    EXPECT_EQ(route.backTitle(Lang::en), "General");
    EXPECT_EQ(route.backTitle(Lang::ar), "عام");
    // The title comes from the entry below the top. With a single entry, as before, it is the
    // panel's own name.
    route.stack = {shortcuts, microphone};
    EXPECT_EQ(route.backTitle(Lang::en), "Keyboard shortcuts");
    EXPECT_EQ(SettingsRoute::backArrowSymbol(Lang::ar), "chevron.right");
    EXPECT_EQ(SettingsRoute::backArrowSymbol(Lang::en), "chevron.left");
}

TEST(BannerMemoryTests, closedBannersAreStoredSortedAndOnlyWhenNew)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    BannerMemory banners(defaults);
    banners.close("b");
    banners.close(MainPage::dictionary);
    EXPECT_EQ(defaults->stringArray(BannerMemory::key), (std::vector<std::string> {"b", "dictionary"}));
    // Changed behind the object's back: if closing "b" again wrote its record, this text would be
    // overwritten.
    defaults->set(BannerMemory::key, "tampered");
    banners.close("b");
    EXPECT_EQ(defaults->string(BannerMemory::key), "tampered") << "closing a closed banner writes nothing";

    EXPECT_TRUE(BannerMemory(std::make_shared<InMemoryDefaults>(
                                 DefaultsDictionary {{std::string(BannerMemory::key), DefaultsArray {"home"}}}))
                    .isClosed(MainPage::home));
    EXPECT_TRUE(BannerMemory(std::make_shared<InMemoryDefaults>(
                                 DefaultsDictionary {{std::string(BannerMemory::key), DefaultsArray {"home", 3}}}))
                    .closed()
                    .empty())
        << "an array with a non-string is no record";
}

TEST(ThemeChoiceTests, onlyTheExactNamesAreRead)
{
    InMemoryDefaults defaults;
    EXPECT_EQ(ThemeChoices::load(defaults), ThemeChoice::system);
    // The stored name is case-sensitive, so "Dark" is unknown and reads as the system theme.
    defaults.set(ThemeChoices::key, "Dark");
    EXPECT_EQ(ThemeChoices::load(defaults), ThemeChoice::system);
    ThemeChoices::save(ThemeChoice::dark, defaults);
    EXPECT_EQ(ThemeChoices::load(defaults), ThemeChoice::dark);
    // The second argument is whether the system is dark, and it counts only for the system choice.
    EXPECT_TRUE(ThemeChoices::isDark(ThemeChoice::system, true));
    EXPECT_FALSE(ThemeChoices::isDark(ThemeChoice::light, true));
    EXPECT_TRUE(ThemeChoices::isDark(ThemeChoice::dark, false));
}

class SettingsStoreNavigationTests : public StoreFixture { };

TEST_F(SettingsStoreNavigationTests, theAccountPanelIsListedOnlyWhileAccountsAreInUse)
{
    EXPECT_THAT(store->settingsPanels(),
        ElementsAre(
            SettingsPanel::general, SettingsPanel::system, SettingsPanel::experimental, SettingsPanel::dataPrivacy));
    store->setAccountsEnabled(true);
    EXPECT_EQ(store->settingsPanels().size(), 5u);
}

TEST_F(SettingsStoreNavigationTests, theThemeAndBannersOutliveTheStore)
{
    store->setTheme(ThemeChoice::light);
    store->closeBanner("privacy");
    // The new store replaces the old one, so the values below must come from what the setters
    // saved outside it.
    store = makeStore();
    EXPECT_EQ(store->theme(), ThemeChoice::light);
    EXPECT_TRUE(store->banners().isClosed("privacy"));
}

TEST_F(SettingsStoreNavigationTests, homeAndTheAccountPanelShowFreshFiguresEachTimeTheyShow)
{
    // Moves the clock five minutes on, runs the action and reports what became of the store's
    // time: "kept" if it did not move, "fresh" if it caught up with the clock, "other" for
    // anything else.
    const auto shownAt = [this](auto show) {
        const TimePoint before = store->now();
        clock += std::chrono::minutes(5);
        show();
        return store->now() == before ? "kept" : store->now() == clock ? "fresh" : "other";
    };
    const std::vector<std::pair<MainPage, const char*>> pages {
        {MainPage::home, "fresh"}, {MainPage::insights, "kept"}, {MainPage::dictionary, "kept"}};
    for (const auto& [page, expected] : pages) {
        // Done outside shownAt, so the result reflects mainPageShown alone and not the change of
        // page.
        store->setPage(page);
        EXPECT_STREQ(shownAt([this] { store->mainPageShown(); }), expected) << toRaw(page);
        EXPECT_STREQ(shownAt([this] { store->mainPageShown(); }), expected) << "again on " << toRaw(page);
    }
    // The account panel is listed only with accounts enabled, so this has to come before it is
    // shown.
    store->setAccountsEnabled(true);
    const std::vector<std::pair<SettingsPanel, const char*>> panels {
        {SettingsPanel::account, "fresh"}, {SettingsPanel::general, "kept"}, {SettingsPanel::dataPrivacy, "kept"}};
    for (const auto& [panel, expected] : panels) {
        store->showPanel(panel);
        EXPECT_STREQ(shownAt([this] { store->settingsPanelShown(); }), expected) << toRaw(panel);
    }
}

} // namespace
} // namespace zorvi::test
