/*
 * Sets window manager properties and X shapes on Qt windows, using the display connection Qt
 * itself holds, so nothing here closes it. Without an X11 platform that display is null and the
 * functions do nothing or return false. markFloating writes properties a window manager reads when
 * the window is mapped, and repeats the states as messages if the window is already visible.
 * setInputRegion limits where the window takes the pointer and, without a compositor, also what is
 * drawn of it.
 */
#include "Platform/X11/X11PanelHints.h"

#include <QGuiApplication>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

#include <array>
#include <cmath>
#include <vector>

namespace zorvi::X11PanelHints {

namespace {

Display* panelHintsDisplay()
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->display() : nullptr;
}

Atom panelHintsAtom(Display* display, const char* name)
{
    return XInternAtom(display, name, False);
}

// A state change asked of the window manager for a mapped window (EWMH _NET_WM_STATE, action "add").
void panelHintsAddState(Display* display, Window window, Atom first, Atom second)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = panelHintsAtom(display, "_NET_WM_STATE");
    event.xclient.format = 32;
    // One message carries at most two states, which is why markFloating sends its four in two
    // calls.
    event.xclient.data.l[0] = 1;
    event.xclient.data.l[1] = static_cast<long>(first);
    event.xclient.data.l[2] = static_cast<long>(second);
    event.xclient.data.l[3] = 1;
    XSendEvent(display, DefaultRootWindow(display), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
}

// Converts logical rectangles to device pixels, rounding outward so that no partly covered pixel
// is lost. With scale 1.25, x 1 and width 2 give left floor(1.25) = 1 and right ceil(3.75) = 4,
// hence a width of 3.
std::vector<XRectangle> panelHintsRectangles(const QList<QRect>& region, double scale)
{
    std::vector<XRectangle> out;
    out.reserve(static_cast<std::size_t>(region.size()));
    for (const QRect& rect : region) {
        if (rect.isEmpty())
            continue;
        const int left = static_cast<int>(std::floor(rect.x() * scale));
        const int top = static_cast<int>(std::floor(rect.y() * scale));
        const int right = static_cast<int>(std::ceil((rect.x() + rect.width()) * scale));
        const int bottom = static_cast<int>(std::ceil((rect.y() + rect.height()) * scale));
        out.push_back(XRectangle {static_cast<short>(left), static_cast<short>(top),
            static_cast<unsigned short>(right - left), static_cast<unsigned short>(bottom - top)});
    }
    return out;
}

} // namespace

bool available()
{
    return panelHintsDisplay() != nullptr;
}

bool compositing()
{
    Display* display = panelHintsDisplay();
    if (!display)
        return false;
    // A compositing manager owns a selection named after its screen, _NET_WM_CM_S0 for screen 0;
    // no owner means no compositing.
    const std::string name = "_NET_WM_CM_S" + std::to_string(DefaultScreen(display));
    return XGetSelectionOwner(display, panelHintsAtom(display, name.c_str())) != None;
}

void markFloating(QWindow& window)
{
    Display* display = panelHintsDisplay();
    if (!display)
        return;
    // winId() creates the native window if there is none yet, so the properties can be set before
    // the first show.
    const auto id = static_cast<Window>(window.winId());

    // Listed by preference: a window manager takes the first type it knows.
    const std::array<Atom, 2> types {
        panelHintsAtom(display, "_NET_WM_WINDOW_TYPE_NOTIFICATION"),
        panelHintsAtom(display, "_NET_WM_WINDOW_TYPE_UTILITY"),
    };
    // Xlib expects format 32 data as an array of longs, even where a long has 64 bits; Atom has
    // that size, so the array is passed as it is.
    XChangeProperty(display, id, panelHintsAtom(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(types.data()), static_cast<int>(types.size()));

    const Atom above = panelHintsAtom(display, "_NET_WM_STATE_ABOVE");
    const Atom sticky = panelHintsAtom(display, "_NET_WM_STATE_STICKY");
    const Atom skipTaskbar = panelHintsAtom(display, "_NET_WM_STATE_SKIP_TASKBAR");
    const Atom skipPager = panelHintsAtom(display, "_NET_WM_STATE_SKIP_PAGER");
    const std::array<Atom, 4> states {above, sticky, skipTaskbar, skipPager};
    // Qt adds its own states to this property when it maps the window, keeping ours.
    XChangeProperty(display, id, panelHintsAtom(display, "_NET_WM_STATE"), XA_ATOM, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(states.data()), static_cast<int>(states.size()));

    // Every workspace.
    const long allDesktops = 0xFFFFFFFF;
    XChangeProperty(display, id, panelHintsAtom(display, "_NET_WM_DESKTOP"), XA_CARDINAL, 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&allDesktops), 1);

    // Never offered the keyboard focus, whatever the window manager's policy.
    if (XWMHints* hints = XAllocWMHints()) {
        // The flag tells which field of the hints is meant; without it the False below would be
        // ignored.
        hints->flags = InputHint;
        hints->input = False;
        XSetWMHints(display, id, hints);
        XFree(hints);
    }

    // Once a window is mapped, the window manager owns its state property and changes have to be
    // asked for by message.
    if (window.isVisible()) {
        panelHintsAddState(display, id, above, sticky);
        panelHintsAddState(display, id, skipTaskbar, skipPager);
    }
    XFlush(display);
}

void setInputRegion(QWindow& window, const QList<QRect>& region, const QList<QRect>& visible)
{
    Display* display = panelHintsDisplay();
    if (!display)
        return;
    int eventBase = 0;
    int errorBase = 0;
    if (!XShapeQueryExtension(display, &eventBase, &errorBase))
        return;
    const auto id = static_cast<Window>(window.winId());
    const double scale = window.devicePixelRatio();
    std::vector<XRectangle> input = panelHintsRectangles(region, scale);
    // An empty list sets an empty input shape, and the pointer then goes through the whole window
    // to what lies beneath.
    XShapeCombineRectangles(
        display, id, ShapeInput, 0, 0, input.data(), static_cast<int>(input.size()), ShapeSet, Unsorted);
    // Without a compositor transparent pixels cannot blend with the desktop, so the window itself
    // is cut to the visible rectangles.
    if (!compositing()) {
        std::vector<XRectangle> shown = panelHintsRectangles(visible, scale);
        XShapeCombineRectangles(
            display, id, ShapeBounding, 0, 0, shown.data(), static_cast<int>(shown.size()), ShapeSet, Unsorted);
    }
    XFlush(display);
}

} // namespace zorvi::X11PanelHints
