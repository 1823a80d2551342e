#include "Platform/X11/X11TrayColors.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <array>
#include <string>

namespace zorvi {
namespace {

// A panel's tray on a connection of the test's own: it owns the screen's tray
// selection and, when given them, names its colours as a dark panel does.
class StandInTrayManager {
public:
    StandInTrayManager()
        : m_display(XOpenDisplay(nullptr))
    {
        if (!m_display)
            return;
        m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
        const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(m_display));
        XSetSelectionOwner(m_display, XInternAtom(m_display, selection.c_str(), False), m_window, CurrentTime);
        XSync(m_display, False);
    }
    ~StandInTrayManager()
    {
        if (!m_display)
            return;
        XDestroyWindow(m_display, m_window);
        XCloseDisplay(m_display);
    }
    StandInTrayManager(const StandInTrayManager&) = delete;
    StandInTrayManager& operator=(const StandInTrayManager&) = delete;

    bool open() const { return m_display != nullptr; }

    void nameColours(const std::array<long, 12>& colours)
    {
        XChangeProperty(m_display, m_window, XInternAtom(m_display, "_NET_SYSTEM_TRAY_COLORS", False), XA_CARDINAL, 32,
            PropModeReplace, reinterpret_cast<const unsigned char*>(colours.data()), 12);
        XSync(m_display, False);
    }

private:
    Display* m_display;
    Window m_window {0};
};

TEST(X11TrayColors, AreThePanelsWhenItsTrayNamesThemAndNoneOtherwise)
{
    EXPECT_EQ(X11TrayColors::foreground(), std::nullopt) << "no tray on this desktop";
    {
        StandInTrayManager tray;
        ASSERT_TRUE(tray.open());
        EXPECT_EQ(X11TrayColors::foreground(), std::nullopt) << "a tray that names no colours";
        // A light foreground on a dark panel; then error, warning and success.
        tray.nameColours({0xeeee, 0xeeee, 0xecec, 0xffff, 0, 0, 0xffff, 0xaaaa, 0, 0, 0xffff, 0});
        EXPECT_EQ(X11TrayColors::foreground(), (X11TrayColors::Rgb {0xeeee, 0xeeee, 0xecec}));
    }
    EXPECT_EQ(X11TrayColors::foreground(), std::nullopt) << "the tray went with its panel";
}

} // namespace
} // namespace zorvi
