/*
 * Checks the controller that makes, shows and hides the main window over the fixture's store. The
 * window is created by the first show() and kept from then on, so the tests compare its pointer
 * across shows and closes. A show can also name a page, which goes into the store, and it starts a
 * load that reaches the fixture's service.
 */
#include "Windows/MainWindowController.h"
#include "Windows/WindowsTestSupport.h"

#include <QWidget>

namespace zorvi::app {
namespace {

class MainWindowControllerTests : public test::WindowsFixture {
protected:
    MainWindowController controller {*object};
};

TEST_F(MainWindowControllerTests, theFirstShowMakesTheWindowAndLaterOnesReuseIt)
{
    EXPECT_EQ(controller.window(), nullptr) << "no window before the first request";
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isWindow());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorvi"));
    EXPECT_EQ(window->size(), QSize(1000, 700));
    EXPECT_EQ(window->minimumSize(), QSize(880, 600));
    EXPECT_EQ(core().page(), MainPage::home) << "no page keeps the store's";

    controller.show(MainPage::snippets);
    EXPECT_EQ(controller.window(), window);
    EXPECT_EQ(core().page(), MainPage::snippets);
}

// The title is the interface's, like the settings window's, and follows a
// language chosen while the window is open.
TEST_F(MainWindowControllerTests, theTitleFollowsTheLanguage)
{
    controller.show();
    QWidget* window = controller.window();
    ASSERT_NE(window, nullptr);
    core().setLanguage(Lang::ar);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("زورفي"));
    core().setLanguage(Lang::en);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zorvi"));
}

TEST_F(MainWindowControllerTests, closingOnlyHidesAndTheNextShowBringsTheSameWindowBack)
{
    controller.show(MainPage::dictionary);
    // A guarded pointer: had closing destroyed the window, at once or in the events run below, it
    // would read null instead of dangling.
    QPointer<QWidget> window = controller.window();
    window->close();
    QApplication::processEvents();
    ASSERT_FALSE(window.isNull());
    EXPECT_FALSE(window->isVisible());
    controller.show();
    EXPECT_EQ(controller.window(), window.data());
    EXPECT_TRUE(window->isVisible());
    // This show() names no page, so the one chosen before the close must still stand.
    EXPECT_EQ(core().page(), MainPage::dictionary);
}

TEST_F(MainWindowControllerTests, everyShowLoadsAndOnlyTheHomePageRefreshesTheFigures)
{
    QSignalSpy refreshed(object.get(), &SettingsStoreObject::nowChanged);
    // A page other than Home goes first, so the zero shows that loading alone does not refresh the
    // figures.
    controller.show(MainPage::insights);
    EXPECT_EQ(refreshed.count(), 0);
    // Counted while this load is still unanswered and before the second show, so the one call
    // belongs to the first.
    ASSERT_EQ(service->calls.size(), 1U);
    EXPECT_EQ(service->calls.front().name, "get");
    controller.show(MainPage::home);
    EXPECT_EQ(refreshed.count(), 1);
    service->answer(test::profileAt(3));
    EXPECT_FALSE(service->calls.empty()) << "the second request's load follows the first";
}

} // namespace
} // namespace zorvi::app
