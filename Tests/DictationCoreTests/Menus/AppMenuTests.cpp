/*
 * Pins the contents and order of the application's menus as plain values. The menu rows are built
 * from one Inputs value and compared as a list, so a row that moves or vanishes, or a stray
 * separator, fails the test. The main menu model is asked for its sections, key equivalents, Dock
 * items and reopen target, and the help address is checked for both values of its flag. The tests
 * share no state.
 */
#include "Menus/AppMenu.h"
#include "Menus/HelpCenter.h"
#include "Menus/MainMenuModel.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using Kind = AppMenuRow::Kind;
using ::testing::ElementsAre;

AppMenuRow row(Kind kind)
{
    return AppMenuRow::of(kind);
}

TEST(AppMenuTest, signedInWithUpdateWordsAndMicrophoneListsEveryRowInOrder)
{
    const auto rows = AppMenu::rows({
        .updateReady = true,
        .wordsDictated = 12345,
        .canPasteLast = true,
        .hasMicrophone = true,
        .account = {AppMenuAccount::SignedIn {"sam@example.com"}},
        .startAtLogin = true,
    });
    // canPasteLast decides the flag of both the paste and the copy row. The update row brings its
    // own separator, which is why status comes third here and first when no update is ready.
    EXPECT_THAT(rows,
        ElementsAre(row(Kind::update), row(Kind::separator), row(Kind::status), AppMenuRow::wordsDictated(12345),
            row(Kind::separator), row(Kind::openZorvi), AppMenuRow::pasteLast(true), AppMenuRow::copyLast(true),
            row(Kind::microphone), row(Kind::separator), row(Kind::shortcuts), row(Kind::helpCenter),
            row(Kind::shareFeedback), row(Kind::talkToSupport), row(Kind::separator),
            AppMenuRow::signedInAs("sam@example.com"), row(Kind::signOut), row(Kind::separator),
            AppMenuRow::startAtLogin(true), row(Kind::separator), row(Kind::quit)));
}

TEST(AppMenuTest, accountRowsFollowTheAccountAndOptionalRowsTheirInputs)
{
    // Inputs not named here keep their defaults, and the expected list shows the effect: no
    // update, word count or microphone row, and start at login off. That leaves 14 rows, the base
    // for the next two cases.
    const AppMenu::Inputs bare {.canPasteLast = false, .account = {AppMenuAccount::NotNeeded {}}};
    EXPECT_THAT(AppMenu::rows(bare),
        ElementsAre(row(Kind::status), row(Kind::separator), row(Kind::openZorvi), AppMenuRow::pasteLast(false),
            AppMenuRow::copyLast(false), row(Kind::separator), row(Kind::shortcuts), row(Kind::helpCenter),
            row(Kind::shareFeedback), row(Kind::talkToSupport), row(Kind::separator), AppMenuRow::startAtLogin(false),
            row(Kind::separator), row(Kind::quit)))
        << "the built-in server has no account rows";

    AppMenu::Inputs signedOut = bare;
    signedOut.account = {AppMenuAccount::SignedOut {}};
    const auto out = AppMenu::rows(signedOut);
    // The signed-out account adds a sign-in row and a separator to the 14 bare rows, giving 16.
    // The rows up to the separator after the support row take indexes 0 to 10, so the account
    // block starts at 11.
    ASSERT_EQ(out.size(), 16u);
    EXPECT_EQ(out[11], row(Kind::signIn));
    EXPECT_EQ(out[12], row(Kind::separator));

    AppMenu::Inputs noEmail = bare;
    noEmail.account = {AppMenuAccount::SignedIn {std::nullopt}};
    EXPECT_EQ(AppMenu::rows(noEmail)[11], AppMenuRow::signedInAs(std::nullopt));
}

TEST(MainMenuModelTest, applicationMenuHasCheckForUpdatesOnlyWhenAskedFor)
{
    using I = MainMenuItem;
    const auto with = MainMenuModel::sections(true);
    ASSERT_EQ(with.size(), 4u);
    EXPECT_EQ(with[0].section, MainMenuSection::app);
    EXPECT_THAT(with[0].items,
        ElementsAre(I::about, I::checkForUpdates, I::separator, I::settings, I::separator, I::hide, I::hideOthers,
            I::showAll, I::separator, I::quit));
    // Only the update item disappears; the separator after it stays, since it also divides about
    // from settings.
    const auto without = MainMenuModel::sections(false);
    EXPECT_THAT(without[0].items,
        ElementsAre(I::about, I::separator, I::settings, I::separator, I::hide, I::hideOthers, I::showAll, I::separator,
            I::quit));
    EXPECT_THAT(without[1].items, ElementsAre(I::undo, I::redo, I::separator, I::cut, I::copy, I::paste, I::selectAll));
    EXPECT_THAT(without[2].items, ElementsAre(I::minimize, I::zoom, I::close, I::separator, I::bringAllToFront));
    EXPECT_THAT(without[3].items, ElementsAre(I::helpCenter));
}

TEST(MainMenuModelTest, keyEquivalents)
{
    struct Case {
        MainMenuItem item;
        std::optional<MainMenuKey> key;
    };
    // Undo and redo share the letter z and differ only in the second member, while hideOthers sets
    // only the third, so swapped flags would show.
    const Case cases[] = {
        {MainMenuItem::settings, MainMenuKey {','}},
        {MainMenuItem::hideOthers, MainMenuKey {'h', false, true}},
        {MainMenuItem::redo, MainMenuKey {'z', true, false}},
        {MainMenuItem::undo, MainMenuKey {'z'}},
        {MainMenuItem::quit, MainMenuKey {'q'}},
        {MainMenuItem::close, MainMenuKey {'w'}},
        {MainMenuItem::about, std::nullopt},
        {MainMenuItem::zoom, std::nullopt},
        {MainMenuItem::checkForUpdates, std::nullopt},
        {MainMenuItem::helpCenter, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuModel::key(c.item), c.key) << static_cast<int>(c.item);
    EXPECT_THAT(MainMenuModel::dockItems(), ElementsAre(DockMenuItem::openZorvi, DockMenuItem::settings));
    EXPECT_EQ(MainMenuModel::reopenTarget(true), DockReopenTarget::setup);
    EXPECT_EQ(MainMenuModel::reopenTarget(false), DockReopenTarget::mainWindow);
}

TEST(HelpCenterTest, addressFollowsTheLanguage)
{
    EXPECT_EQ(HelpCenter::url(true), "https://zorvi.app/help/");
    EXPECT_EQ(HelpCenter::url(false), "https://zorvi.app/en/help/");
}

} // namespace
} // namespace zorvi
