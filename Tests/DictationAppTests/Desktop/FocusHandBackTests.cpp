/*
 * Tests that FocusHandBack remembers the active window of another application and can give it the
 * focus again, with a real window manager deciding what is active. ForeignWindows opens plain X
 * windows on its own connection, and activeWindowId reads back which window the manager has made
 * active. Activation is asynchronous, so the tests wait for each change before they take the next
 * step. The first test checks activation alone, the second remembering by request, and the third
 * remembering by following the manager's changes.
 */
#include "AppTestSupport/EventLoop.h"
#include "Platform/X11/ActiveWindow.h"
#include "Shell/FocusHandBack.h"

#include <QApplication>
#include <QWidget>
#include <gmock/gmock.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

// Windows of "another application": plain X windows on a connection of the
// test's own, without our process id on them.
class ForeignWindows {
public:
    // If no display can be opened, ready() is false and open() must not be called.
    ForeignWindows()
        : m_display(XOpenDisplay(nullptr))
    { }
    ~ForeignWindows()
    {
        if (!m_display)
            return;
        for (Window window : m_windows)
            XDestroyWindow(m_display, window);
        XCloseDisplay(m_display);
    }
    ForeignWindows(const ForeignWindows&) = delete;
    ForeignWindows& operator=(const ForeignWindows&) = delete;

    bool ready() const { return m_display != nullptr; }

    std::uint64_t open(const char* title)
    {
        const Window window = XCreateSimpleWindow(
            m_display, DefaultRootWindow(m_display), 40, 40, 300, 200, 0, 0, WhitePixel(m_display, 0));
        XStoreName(m_display, window, title);
        XMapRaised(m_display, window);
        // The id is about to be used over another connection, so the server must have processed
        // the window's creation before it is returned.
        XSync(m_display, False);
        m_windows.push_back(window);
        return window;
    }

private:
    Display* m_display;
    std::vector<Window> m_windows;
};

// 0 stands for no active window; no real X window has that id.
std::uint64_t activeWindowId()
{
    const auto active = ActiveWindow::current();
    return active ? active->windowId : 0;
}

TEST(FocusHandBackOnDesktopTest, theWindowManagerActivatesTheWindowHandedBackTo)
{
    ForeignWindows foreign;
    ASSERT_TRUE(foreign.ready());
    const std::uint64_t first = foreign.open("first");
    const std::uint64_t second = foreign.open("second");
    // Either window may end up active after opening. Activating the first and then the second
    // means that at least one of the two steps is a real change.
    ASSERT_TRUE(waitUntil([&] { return activeWindowId() == first || activeWindowId() == second; }));

    ASSERT_TRUE(ActiveWindow::activate(first));
    EXPECT_TRUE(waitUntil([&] { return activeWindowId() == first; }));
    ASSERT_TRUE(ActiveWindow::activate(second));
    EXPECT_TRUE(waitUntil([&] { return activeWindowId() == second; }));
}

TEST(FocusHandBackOnDesktopTest, onlyAForeignWindowIsRememberedAndHandedBackTo)
{
    ForeignWindows foreign;
    ASSERT_TRUE(foreign.ready());
    const std::uint64_t theirs = foreign.open("theirs");
    ASSERT_TRUE(waitUntil([&] { return activeWindowId() == theirs; }));

    FocusHandBack handBack(FocusHandBack::standard());
    EXPECT_TRUE(waitUntil([&] {
        // Remembering is repeated on each poll, so a first attempt that finds no window yet isn't
        // final.
        handBack.remember();
        return handBack.remembered() == theirs;
    }));

    QWidget ours;
    ours.resize(320, 200);
    ours.show();
    ours.activateWindow();
    // Qt's view and the window manager's can change at different moments, so both are awaited. The
    // check against 0 rules out the gap in which no window is active.
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &ours; }));
    ASSERT_TRUE(waitUntil([&] { return activeWindowId() != theirs && activeWindowId() != 0; }));
    // Our window is in front at this point, so this call must leave the earlier window in place.
    handBack.remember();
    EXPECT_EQ(handBack.remembered(), theirs) << "our own window is never the one handed back to";
    EXPECT_TRUE(FocusHandBack::hasFocusWindow());

    // A true result is not enough by itself; the wait below confirms that the manager made the
    // switch.
    ASSERT_TRUE(handBack.handBack());
    EXPECT_TRUE(waitUntil([&] { return activeWindowId() == theirs; }));
}

TEST(FocusHandBackOnDesktopTest, followsTheActiveWindowAsTheWindowManagerChangesIt)
{
    ForeignWindows foreign;
    ASSERT_TRUE(foreign.ready());
    const std::uint64_t first = foreign.open("first");
    ASSERT_TRUE(waitUntil([&] { return activeWindowId() == first; }));

    // Another application is in front all along (whatever an earlier test left
    // of this process's own state).
    FocusHandBack::Desktop desktop = FocusHandBack::standard();
    // Only this answer is replaced; the rest of the standard desktop stays in use, so the window
    // changes are real.
    desktop.isActive = [] { return false; };
    FocusHandBack handBack(std::move(desktop));
    // remember() isn't called in this test: the first value comes from construction, the later
    // ones from following the active window.
    EXPECT_EQ(handBack.remembered(), first) << "read once as it starts";
    const std::uint64_t second = foreign.open("second");
    ASSERT_TRUE(waitUntil([&] { return activeWindowId() == second; }));
    // The manager's change is awaited first and the remembered window separately, since the notice
    // of the change may arrive later.
    EXPECT_TRUE(waitUntil([&] { return handBack.remembered() == second; }));
    ASSERT_TRUE(ActiveWindow::activate(first));
    EXPECT_TRUE(waitUntil([&] { return handBack.remembered() == first; }));
}

} // namespace
} // namespace zorvi::app
