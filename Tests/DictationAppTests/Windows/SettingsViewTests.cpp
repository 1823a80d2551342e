/*
 * Drives the settings view over the fixture's store: its sidebar of panels, the stack of
 * sub-panels opened above a panel, and the two sheets that can cover it. The store holds the route
 * and the sheets; the view draws them and sends clicks and keys back. The tests therefore change
 * one side and read the other, going through header() and backTitle() for what the page shows at
 * that moment. A sheet closed by the user must clear the store's value, and one cleared in the
 * store must leave the view.
 */
#include "Kit/PageKit/SheetOverlay.h"
#include "Kit/Text/TextLabel.h"
#include "MainPages/Account/DeleteAccountSheetView.h"
#include "SettingsPanels/DataPrivacy/DataConfirmSheet.h"
#include "SettingsPanels/PanelKit/PanelHeader.h"
#include "Windows/PageArea.h"
#include "Windows/SettingsSidebar.h"
#include "Windows/SettingsView.h"
#include "Windows/SidebarRow.h"
#include "Windows/WindowsTestSupport.h"

#include "Kit/Controls/AppButton.h"

namespace zorvi::app {
namespace {

class SettingsViewTests : public test::WindowsFixture {
protected:
    std::unique_ptr<test::KitHost> host(Lang lang = Lang::en)
    {
        view = new SettingsView(*object);
        return std::make_unique<test::KitHost>(view, ThemeContext {.lang = lang}, QSize(760, 600));
    }

    // Runs pending events first, so a page changed by the last click or store call is in place,
    // then looks the header up in the current page. Call it again after each navigation instead of
    // keeping the pointer, which belongs to the page shown at the time.
    PanelHeader* header() const
    {
        QApplication::processEvents();
        return view->pageArea()->page()->findChild<PanelHeader*>();
    }

    // Gives nullopt both for a page without a header and for a header without a back link, so a
    // test that expects no link checks the header separately.
    std::optional<QString> backTitle() const
    {
        PanelHeader* shown = header();
        if (shown == nullptr || shown->backLabel() == nullptr)
            return std::nullopt;
        return shown->backLabel()->text();
    }

    SettingsView* view {nullptr};
};

TEST_F(SettingsViewTests, theTopSubPanelShowsABackLinkTitledByWhatLiesBelowIt)
{
    struct Case {
        Lang lang;
        std::vector<SettingsSubpanel> stack;
        QString title;
        std::optional<QString> back;
    };
    // The stack is listed from the bottom up. With Shortcuts and then Microphone pushed, the title
    // is Microphone's and the link names Shortcuts, the entry just below; with one entry the link
    // names the panel itself, General.
    const Case cases[] = {
        {Lang::en, {}, QStringLiteral("General"), std::nullopt},
        {Lang::en, {ShortcutsSubpanel {}}, QStringLiteral("Keyboard shortcuts"), QStringLiteral("General")},
        {Lang::ar, {ShortcutsSubpanel {}}, test::qs(title(ShortcutsSubpanel {}, Lang::ar)), QStringLiteral("عام")},
        {Lang::en, {ShortcutsSubpanel {}, MicrophoneSubpanel {}}, QStringLiteral("Microphone"),
            QStringLiteral("Keyboard shortcuts")},
    };
    for (const Case& item : cases) {
        // A new store for each case, so the sub-panels pushed for the last one are gone. They are
        // pushed before host(), which makes the view draw an existing route from the start.
        object = makeStore(item.lang);
        for (const SettingsSubpanel& subpanel : item.stack)
            core().push(subpanel);
        const auto shown = host(item.lang);
        ASSERT_NE(header(), nullptr);
        EXPECT_EQ(header()->titleLabel()->text(), item.title);
        EXPECT_EQ(backTitle(), item.back);
        EXPECT_TRUE(view->sidebar()->rows()[0]->isSelected()) << "General stays selected under its sub-panels";
    }
}

TEST_F(SettingsViewTests, theBackLinkPopsOneSubPanel)
{
    core().push(ShortcutsSubpanel {});
    core().push(MicrophoneSubpanel {});
    const auto shown = host();
    // Two sub-panels lie on General: the first click leaves Shortcuts with a link to General, the
    // second leaves an empty stack and no link.
    QTest::mouseClick(header()->backButton(), Qt::LeftButton);
    EXPECT_EQ(core().settingsRoute().stack, (std::vector<SettingsSubpanel> {ShortcutsSubpanel {}}));
    EXPECT_EQ(backTitle(), QStringLiteral("General"));
    QTest::mouseClick(header()->backButton(), Qt::LeftButton);
    EXPECT_TRUE(core().settingsRoute().stack.empty());
    EXPECT_EQ(backTitle(), std::nullopt);
    EXPECT_EQ(header()->titleLabel()->text(), QStringLiteral("General"));
}

TEST_F(SettingsViewTests, aRowClickShowsItsPanelAloneAndAccountRefreshesTheFigures)
{
    // Accounts must be on for the sidebar to have its fifth row; the account row is the one at
    // index 3.
    core().setAccountsEnabled(true);
    core().push(ShortcutsSubpanel {});
    const auto shown = host();
    ASSERT_EQ(view->sidebar()->rows().size(), 5);
    // Watching starts once the view is up, so only the clicks below can count as refreshes.
    QSignalSpy refreshed(object.get(), &SettingsStoreObject::nowChanged);
    QTest::mouseClick(view->sidebar()->rows()[0], Qt::LeftButton);
    EXPECT_TRUE(core().settingsRoute().stack.empty()) << "a click on the selected row empties the stack";
    EXPECT_EQ(refreshed.count(), 0);
    QTest::mouseClick(view->sidebar()->rows()[3], Qt::LeftButton);
    EXPECT_EQ(core().settingsRoute().panel, SettingsPanel::account);
    EXPECT_EQ(refreshed.count(), 1);
}

TEST_F(SettingsViewTests, withoutAccountsTheAccountPanelHasNoRowButStillShows)
{
    core().showPanel(SettingsPanel::account);
    const auto shown = host();
    EXPECT_EQ(view->sidebar()->rows().size(), 4);
    // The panel shown has no row of its own here, and no other row may look selected in its place.
    for (SidebarRow* row : view->sidebar()->rows())
        EXPECT_FALSE(row->isSelected());
    EXPECT_EQ(header()->titleLabel()->text(), QStringLiteral("Account"));
}

TEST_F(SettingsViewTests, onlyTheDeletionSheetShowsHereAndDismissingLeavesAnEditSheetAlone)
{
    const auto shown = host();
    core().setSheet(AddWebsiteSheet {});
    EXPECT_FALSE(view->deletionSheet()->isPresenting());
    core().setSheet(DeleteAccountSheet {});
    ASSERT_TRUE(view->deletionSheet()->isPresenting());
    auto* sheet = qobject_cast<DeleteAccountSheetView*>(view->deletionSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(core().sheet(), std::nullopt);
    EXPECT_FALSE(view->deletionSheet()->isPresenting());

    // The deletion sheet replaced by an edit sheet meanwhile: its late dismissal keeps the edit sheet.
    core().setSheet(DeleteAccountSheet {});
    sheet = qobject_cast<DeleteAccountSheetView*>(view->deletionSheet()->sheet());
    // Replacing the sheet may destroy its view, so the old one is held by a guarded pointer and
    // gets the Escape only if it still exists. Either way the store must end up with the edit
    // sheet.
    QPointer<DeleteAccountSheetView> old = sheet;
    core().setSheet(AddDictionarySheet {});
    if (old)
        QTest::keyClick(old, Qt::Key_Escape);
    EXPECT_EQ(core().sheet(), SheetKind {AddDictionarySheet {}});
}

TEST_F(SettingsViewTests, theDataSheetFollowsTheStoreBothWays)
{
    const auto shown = host();
    core().setDataSheet(DataSheet::deleteAll);
    ASSERT_TRUE(view->dataSheet()->isPresenting());
    core().setDataSheet(std::nullopt);
    EXPECT_FALSE(view->dataSheet()->isPresenting());
    // The deletion sheet opens and closes while the data sheet is up. Its closing must not wake
    // the sidebar, which stays inert until the last sheet has gone.
    core().setDataSheet(DataSheet::never);
    core().setSheet(DeleteAccountSheet {});
    core().setSheet(std::nullopt);
    EXPECT_FALSE(view->sidebar()->isEnabled()) << "inert while the data sheet is still up";
    auto* sheet = qobject_cast<DataConfirmSheet*>(view->dataSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // Escape in the sheet has to clear the store's value too, the other direction from the nullopt
    // set above.
    EXPECT_EQ(core().dataSheet(), std::nullopt);
    EXPECT_TRUE(view->sidebar()->isEnabled());
}

TEST_F(SettingsViewTests, returnCancelsTheDataSheetAndOnlyTheConfirmButtonActs)
{
    // The profile is loaded before the sheet opens, and the load leaves no call behind: the empty
    // list below then means that cancelling sent nothing.
    loadProfile();
    const auto shown = host();
    core().setDataSheet(DataSheet::never);
    auto* sheet = qobject_cast<DataConfirmSheet*>(view->dataSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("Delete all data"));
    QTest::keyClick(sheet, Qt::Key_Return);
    EXPECT_EQ(core().dataSheet(), std::nullopt);
    EXPECT_TRUE(service->calls.empty()) << "cancelled: nothing written";

    core().setDataSheet(DataSheet::never);
    // The first sheet was dismissed by Return, so the pointer is taken again from the newly
    // presented one.
    sheet = qobject_cast<DataConfirmSheet*>(view->dataSheet()->sheet());
    ASSERT_NE(sheet, nullptr);
    sheet->confirmButton()->click();
    EXPECT_EQ(core().dataSheet(), std::nullopt);
    // Confirming closes the sheet and sends exactly one write, which carries the choice the sheet
    // was opened for, "never".
    ASSERT_EQ(service->calls.size(), 1u);
    EXPECT_EQ(service->calls.front().body.at("localStorage"), "never");
}

} // namespace
} // namespace zorvi::app
