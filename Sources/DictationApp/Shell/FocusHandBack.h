#pragma once

#include "Support/TimerLimits.h"

#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>

namespace zorvi::app {

// Gives the keyboard focus back to the window the user came from when this
// application is active without a window that can take the focus (a second
// after launch, 0.2 s after one of its focusable windows closed). Under X11
// it remembers the last foreign active window (`_NET_ACTIVE_WINDOW` owned by
// another process, read when the window manager says it changed) and hands
// it back with an EWMH client message; our own panels never count, nor a
// window that is ours by the time it would be handed back to (X reuses the
// ids of a closed program's windows for the next one). Without X11 (Wayland
// alone) it does nothing. Main thread.
class FocusHandBack final : public QObject {
    Q_OBJECT

public:
    struct Desktop {
        // The active window's id and owner; none without X11 or an active window.
        std::function<std::optional<std::pair<std::uint64_t, std::optional<long>>>()> activeWindow;
        // Asks the window manager to activate a window.
        std::function<bool(std::uint64_t)> activate;
        // Whether this application is the active one.
        std::function<bool()> isActive;
        // Whether one of our windows is visible and can take the focus.
        std::function<bool()> hasFocusWindow;
        // Whether the window of this id is one of ours now.
        std::function<bool(std::uint64_t)> isOwnWindow;
        // Runs work later on the main thread.
        std::function<void(Seconds, std::function<void()>)> after;
        // Calls back each time the active window may have changed, as long as
        // the desktop lives; none = the active window is read only when asked.
        std::function<void(std::function<void()>)> watchActiveWindow {};
        long ownPid {0};
    };

    // The X11 desktop and this process's windows.
    static Desktop standard();

    explicit FocusHandBack(Desktop desktop, QObject* parent = nullptr);

    // True when any window of the application is visible, can become the
    // active window and is not a panel that never takes the focus.
    static bool hasFocusWindow();
    // Whether one of this process's windows has this X window id.
    static bool isOwnWindow(std::uint64_t window);

    // Reads the active window now; a foreign one is the one handed back to.
    void remember();
    // After `delay`: when this application is active without a focusable
    // window, the remembered window gets the focus back.
    void checkSoon(Seconds delay);
    // Gives the focus to the remembered window now; false when none is known,
    // when its id now names one of our own windows, or when the request could
    // not be sent.
    bool handBack();
    std::optional<std::uint64_t> remembered() const { return m_remembered; }

private:
    void check();

    Desktop m_desktop;
    std::optional<std::uint64_t> m_remembered;
};

} // namespace zorvi::app
