/*
 * Checks what ActiveWindow reports about windows owned by a separate X connection, under a running
 * window manager. ForeignWindow creates such a window and sets its properties one by one;
 * becomesActive then asks for activation and polls until the report names that window. The order
 * matters: check ready(), set the properties, show the window, wait until it is active, and only
 * then compare. One test compares the fields read, the other compares repeated reads from several
 * threads.
 */
#include "AppTestSupport/EventLoop.h"
#include "Platform/X11/ActiveWindow.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <array>
#include <cstring>
#include <thread>
#include <vector>

namespace zorvi {
namespace {

using test::waitUntil;

// A top-level window of "another program" on a connection of the test's own,
// carrying only the properties it is given.
class ForeignWindow {
public:
    // Without a display the window id stays 0 and ready() is false. The setters and show() don't
    // check for that, so a test must assert ready() first.
    explicit ForeignWindow(const char* legacyTitle)
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(
            m_display, DefaultRootWindow(m_display), 60, 60, 320, 200, 0, 0, WhitePixel(m_display, 0));
        XStoreName(m_display, m_window, legacyTitle);
    }
    ~ForeignWindow()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    ForeignWindow(const ForeignWindow&) = delete;
    ForeignWindow& operator=(const ForeignWindow&) = delete;

    bool ready() const { return m_display != nullptr; }
    std::uint64_t id() const { return m_window; }

    void setClass(const char* instance, const char* className)
    {
        // XClassHint has non-const pointers, hence the casts; XSetClassHint only reads the
        // strings.
        XClassHint hint {const_cast<char*>(instance), const_cast<char*>(className)};
        XSetClassHint(m_display, m_window, &hint);
    }
    void setPid(unsigned long pid)
    {
        // For format 32 Xlib expects an array of C longs, even where a long has 64 bits, so the
        // value is an unsigned long and the count is 1.
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_PID", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char*>(&pid), 1);
    }
    void setTitle(const char* utf8)
    {
        // Format 8 counts bytes, so strlen gives the right length for UTF-8 text whose letters
        // take more than one byte.
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_WM_NAME", False),
            XInternAtom(m_display, "UTF8_STRING", False), 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(utf8), static_cast<int>(std::strlen(utf8)));
    }
    void show()
    {
        XMapRaised(m_display, m_window);
        // Xlib buffers requests; the sync sends them and waits until the server has processed
        // them, so the other connection can see the window and its properties.
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window {0};
};

// Activation is carried out by the window manager some time after the request, so the result is
// polled for up to five seconds.
bool becomesActive(const ForeignWindow& window)
{
    ActiveWindow::activate(window.id());
    return waitUntil(
        [&] {
            const auto active = ActiveWindow::current();
            return active && active->windowId == window.id();
        },
        5000);
}

TEST(ActiveWindowOnDesktop, ReadsTheOwnerTheClassAndTheTitleOfTheActiveWindow)
{
    ForeignWindow described("legacy title");
    ASSERT_TRUE(described.ready());
    described.setClass("notes", "Notes");
    described.setPid(4242);
    described.setTitle("Notes — ملاحظات");
    described.show();
    ASSERT_TRUE(becomesActive(described));

    const auto active = ActiveWindow::current();
    ASSERT_TRUE(active);
    EXPECT_EQ(active->pid, 4242);
    EXPECT_EQ(active->instanceName, "notes");
    EXPECT_EQ(active->className, "Notes");
    // The EWMH title, in UTF-8, wins over the legacy one.
    EXPECT_EQ(active->title, "Notes — ملاحظات");

    // A window with nothing but a legacy title: that title, no owner, no class.
    ForeignWindow bare("only a legacy title");
    ASSERT_TRUE(bare.ready());
    bare.show();
    ASSERT_TRUE(becomesActive(bare));
    // The whole value is compared, so the class fields left out here must be at their defaults,
    // and the missing process id must be nullopt rather than 0.
    EXPECT_EQ(ActiveWindow::current(),
        (ActiveWindow {.windowId = bare.id(), .pid = std::nullopt, .title = "only a legacy title"}));
}

// A dictation's start and the context read beside it ask at the same moment,
// from two threads, on one connection.
TEST(ActiveWindowOnDesktop, ThreadsAskingTogetherEachGetTheWholeAnswer)
{
    ForeignWindow window("asked from four threads");
    ASSERT_TRUE(window.ready());
    window.setClass("asked", "Asked");
    window.setPid(77);
    window.show();
    ASSERT_TRUE(becomesActive(window));
    // This one read is the reference for all the threads. It is taken once the window is active,
    // and nothing changes the window afterwards.
    const auto expected = ActiveWindow::current();
    ASSERT_TRUE(expected);

    // Each thread counts in its own slot, so the counters need no lock, and they are read only
    // after the joins.
    std::array<int, 4> mismatches {};
    std::vector<std::thread> threads;
    for (std::size_t thread = 0; thread < mismatches.size(); ++thread)
        threads.emplace_back([&, thread] {
            for (int read = 0; read < 100; ++read) {
                // Four threads make 100 reads each, 400 in all. A failed read counts as a mismatch
                // as well, since an empty optional differs from the expected value.
                if (ActiveWindow::current() != expected)
                    ++mismatches[thread];
            }
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, (std::array<int, 4> {}));
}

} // namespace
} // namespace zorvi
