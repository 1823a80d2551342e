/*
 * Drives the main window through its controller under a window manager: shown, covered by another
 * window, asked for again, closed and reopened. One window must serve throughout, so a guarded
 * pointer taken after the first show is checked at each stage. Activation and framing are the
 * window manager's work and arrive later, which is why those states are waited for.
 */
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ProfileServiceAdapter.h"
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/OfflineSettingsStore.h"
#include "Models/SettingsStoreObject.h"
#include "Twins/InMemoryDefaults.h"
#include "Windows/MainWindowController.h"

#include <QApplication>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QWidget>
#include <gmock/gmock.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// The main window on a real desktop with a window manager; the store talks
// to a loopback port where nothing listens.
class MainWindowOnDesktopTest : public testing::Test {
protected:
    MainWindowOnDesktopTest()
        : controller(std::make_unique<MainWindowController>(*store))
    { }

    static bool active(const QWidget* window) { return QApplication::activeWindow() == window; }

    test::OfflineSettingsStore store;
    // Built from the store, so it must be declared after it: members are destroyed in reverse
    // order, and the controller goes first.
    std::unique_ptr<MainWindowController> controller;
};

TEST_F(MainWindowOnDesktopTest, showingRaisesAndActivatesAndClosingOnlyHides)
{
    controller->show();
    QPointer<QWidget> window = controller->window();
    ASSERT_TRUE(waitUntil([&] { return window->isVisible() && active(window); }));
    // An ordinary window: the window manager draws its frame around it.
    EXPECT_TRUE(waitUntil([&] { return window->frameGeometry().height() > window->geometry().height(); }));
    EXPECT_EQ(window->size(), QSize(1000, 700));

    // Takes the activation away, so that the next show() has to win it back.
    QWidget other;
    other.resize(300, 200);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return active(&other); }));
    controller->show(MainPage::insights);
    EXPECT_TRUE(waitUntil([&] { return active(window); })) << "a request brings the window forward";
    EXPECT_EQ(controller->window(), window.data());

    window->close();
    ASSERT_TRUE(waitUntil([&] { return !window->isVisible(); }));
    // Gives a deferred deletion time to run; the QPointer would then be null.
    test::settle(200);
    ASSERT_FALSE(window.isNull()) << "closing keeps the window";
    controller->show();
    EXPECT_TRUE(waitUntil([&] { return window->isVisible() && active(window); }));
    EXPECT_EQ(store->store().page(), MainPage::insights) << "the same window with the same content";
}

} // namespace
} // namespace zorvi::app
