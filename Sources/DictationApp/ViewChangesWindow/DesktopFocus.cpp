/*
 * Fills a set of callbacks with X11 window operations, so that callers can ask about and move the
 * focus without touching X11. Those that reach X11 first check the platform; elsewhere they return
 * an empty result or false, or do nothing. The question whether this application is active goes to
 * Qt and works on any platform.
 */
#include "ViewChangesWindow/DesktopFocus.h"

#include "Platform/X11/ActiveWindow.h"
#include "Platform/X11/WindowActivation.h"

#include <QGuiApplication>
#include <QWidget>

namespace zorvi::app {

namespace {

// Asked on each call rather than when the callbacks are made, so x11() itself needs no running
// application.
bool focusOnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

} // namespace

DesktopFocus DesktopFocus::x11()
{
    return {
        .active = []() -> std::optional<FocusTarget> {
            if (!focusOnX11())
                return std::nullopt;
            // No active window gives the same empty result as another platform, so callers handle
            // one case.
            const std::optional<ActiveWindow> window = ActiveWindow::current();
            if (!window)
                return std::nullopt;
            return FocusTarget {.windowId = window->windowId, .pid = window->pid};
        },
        .exists = [](const FocusTarget& target) { return focusOnX11() && WindowActivation::exists(target.windowId); },
        .requestActive
        = [](const FocusTarget& target) { return focusOnX11() && WindowActivation::requestActive(target.windowId); },
        .focusDirectly
        = [](const FocusTarget& target) { return focusOnX11() && WindowActivation::focusDirectly(target.windowId); },
        .takeFocus =
            [](QWidget& panel) {
                // A hidden panel is passed over, so it must be shown before this is called.
                if (focusOnX11() && panel.isVisible())
                    WindowActivation::requestActive(panel.winId());
            },
        .keepAbove =
            [](QWidget& panel, bool above) {
                if (!focusOnX11() || !panel.isVisible())
                    return;
                WindowActivation::keepAbove(panel.winId(), above);
                if (above)
                    WindowActivation::showOnAllDesktops(panel.winId());
            },
        .applicationActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
    };
}

} // namespace zorvi::app
