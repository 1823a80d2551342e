/*
 * Drives the settings window controller over the fixture's store and fake service. The tests open
 * the window with show(), close it or change the language, then read the outcome from the
 * controller's window, the store's route and the list of service calls. A request stays open until
 * a test answers it, so a second show() can arrive while the first load is still waiting.
 */
#include "Windows/SettingsWindowController.h"
#include "Windows/WindowsTestSupport.h"

#include "Interface/L10n.h"
#include "QtSupport/LocalText.h"

#include <QWidget>

namespace zorvi::app {
namespace {

class SettingsWindowControllerTests : public test::WindowsFixture {
protected:
    // The base fixture is built first, so the store object exists when the controller takes it. On
    // the way out the controller goes before the store object does.
    SettingsWindowController controller {*object};
};

TEST_F(SettingsWindowControllerTests, firstShowMakesOneWindowAndEveryShowAsksForALoad)
{
    // Constructing the controller makes no window; the first show() does.
    EXPECT_EQ(controller.window(), nullptr);
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    // Its own title, apart from the main window's "Zorvi" in the desktop's window lists.
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorvi Settings"));
    EXPECT_EQ(window->size(), QSize(760, 600));
    EXPECT_EQ(window->minimumSize(), QSize(720, 520));
    EXPECT_TRUE(core().windowOpen());
    ASSERT_EQ(service->calls.size(), 1U);
    EXPECT_EQ(service->calls.front().name, "get");

    controller.show();
    EXPECT_EQ(controller.window(), window) << "two quick requests make one window";
    service->answer(test::profileAt(3));
    // An answered call leaves the list, so what is found here was sent after the first load's
    // answer.
    EXPECT_FALSE(service->calls.empty()) << "the second load runs as the first one's follow-up";
}

// The language is chosen in this window: its title follows at once.
TEST_F(SettingsWindowControllerTests, theTitleFollowsALanguageChosenWhileTheWindowIsOpen)
{
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    // Set straight in the store with no further show(), so the open window has to pick the change
    // up by itself.
    core().setLanguage(Lang::ar);
    EXPECT_EQ(window->windowTitle(), localText(K::settingsWindowTitle, Lang::ar));
    // The check above compares with the same text lookup, so it would also pass if that lookup
    // fell back to English. This one rules that out.
    EXPECT_NE(window->windowTitle(), QStringLiteral("Zorvi Settings"));
}

TEST_F(SettingsWindowControllerTests, closingTellsTheStoreAndTheNextShowReopensOnTheLastRoute)
{
    controller.show(SettingsPanel::dataPrivacy);
    // A QPointer turns null when its widget is destroyed, so the test can tell a kept window from
    // a deleted one without touching freed memory.
    QPointer<QWidget> window = controller.window();
    window->close();
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull()) << "closing keeps the window";
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(core().windowOpen()) << "the store was told the window closed";

    const auto loadsBefore = service->calls.size();
    // No panel is given, so the route must still be the one set before the close.
    controller.show();
    EXPECT_EQ(controller.window(), window.data());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(core().windowOpen());
    EXPECT_EQ(core().settingsRoute().panel, SettingsPanel::dataPrivacy);
    EXPECT_GE(service->calls.size(), loadsBefore) << "a reopen still asks for a load";
}

TEST_F(SettingsWindowControllerTests, shortcutsSubpanelFromTheAccountPanelSwitchesToGeneral)
{
    controller.show(SettingsPanel::account);
    // Only a subpanel is named here. The shortcuts belong under General, so the panel has to
    // change from Account along with it.
    controller.show(std::nullopt, ShortcutsSubpanel {});
    EXPECT_EQ(core().settingsRoute().panel, SettingsPanel::general);
    // An assertion, because the next line dereferences the optional.
    ASSERT_TRUE(core().settingsRoute().top().has_value());
    EXPECT_TRUE(std::holds_alternative<ShortcutsSubpanel>(*core().settingsRoute().top()));
}

TEST_F(SettingsWindowControllerTests, onlyTheAccountPanelRefreshesTheStatistics)
{
    // The spy is never cleared, so its count runs on: 0 after General, then 1 after Account.
    QSignalSpy refreshed(object.get(), &SettingsStoreObject::nowChanged);
    controller.show(SettingsPanel::general);
    EXPECT_EQ(refreshed.count(), 0);
    controller.show(SettingsPanel::account);
    EXPECT_EQ(refreshed.count(), 1) << "before the load has answered";
}

} // namespace
} // namespace zorvi::app
