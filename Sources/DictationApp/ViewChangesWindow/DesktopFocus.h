#pragma once

#include "ViewChangesWindow/FocusTarget.h"

#include <functional>
#include <optional>

class QWidget;

namespace zorvi::app {

// What View Changes asks of the desktop to find the window the user came
// from and to give it the focus back. `x11()` talks to the window manager;
// tests give their own.
struct DesktopFocus {
    // The active window, of whatever process.
    std::function<std::optional<FocusTarget>()> active;
    // The window still exists (its application has not ended).
    std::function<bool(const FocusTarget&)> exists;
    // Asks the window manager to activate the window; false when refused.
    std::function<bool(const FocusTarget&)> requestActive;
    // Activates the window without the window manager's help.
    std::function<bool(const FocusTarget&)> focusDirectly;
    // Asks for the keyboard focus for the panel just shown, as a pager would:
    // window managers that stop applications from taking the focus still grant it.
    std::function<void(QWidget& panel)> takeFocus;
    // Keeps the panel above other windows, on every workspace, or lets it fall behind them.
    std::function<void(QWidget& panel, bool above)> keepAbove;
    // One of this process's windows has the focus.
    std::function<bool()> applicationActive;

    // The real desktop under X11; under another platform (offscreen) it
    // knows no active window and does nothing.
    static DesktopFocus x11();
};

} // namespace zorvi::app
