#include "Platform/X11/X11PointerWatch.h"

#include "Platform/X11/X11RawInput.h"

#include <QGuiApplication>
#include <QSocketNotifier>

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>
#include <X11/keysym.h>

#include <array>

namespace zorvi::app {

std::unique_ptr<X11PointerWatch> X11PointerWatch::start(Callbacks callbacks)
{
    // The server the application's windows are on (it may have been given on
    // the command line), not necessarily $DISPLAY; none without X11.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->display())
        return nullptr;
    Display* display = XOpenDisplay(DisplayString(x11->display()));
    if (!display)
        return nullptr;
    const std::optional<int> opcode = rawInputOpcode(display);
    if (!opcode) {
        XCloseDisplay(display);
        return nullptr;
    }
    return std::unique_ptr<X11PointerWatch>(new X11PointerWatch(display, *opcode, std::move(callbacks)));
}

X11PointerWatch::X11PointerWatch(Display* display, int opcode, Callbacks callbacks)
    : m_display(display)
    , m_opcode(opcode)
    , m_escape(XKeysymToKeycode(display, XK_Escape))
    , m_callbacks(std::move(callbacks))
{
    select();
    m_notifier = std::make_unique<QSocketNotifier>(ConnectionNumber(display), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(), [this] { drain(); });
}

X11PointerWatch::~X11PointerWatch()
{
    m_notifier.reset();
    XCloseDisplay(m_display);
}

void X11PointerWatch::watchKeys(bool on)
{
    if (on == m_keys)
        return;
    m_keys = on;
    select();
}

void X11PointerWatch::watchMoves()
{
    if (m_moves)
        return;
    m_moves = true;
    select();
}

void X11PointerWatch::select()
{
    std::array<unsigned char, XIMaskLen(XI_LASTEVENT)> bits {};
    if (m_moves)
        XISetMask(bits.data(), XI_RawMotion);
    XISetMask(bits.data(), XI_RawButtonPress);
    if (m_keys)
        XISetMask(bits.data(), XI_RawKeyPress);
    XIEventMask mask {XIAllMasterDevices, static_cast<int>(bits.size()), bits.data()};
    XISelectEvents(m_display, DefaultRootWindow(m_display), &mask, 1);
    // Only written, never waited on: no reply pulls events into Xlib's queue
    // behind the socket's back, so the socket tells of every event. (This
    // runs from the listeners' callbacks, which must not be re-entered.)
    XFlush(m_display);
}

void X11PointerWatch::drain()
{
    // A burst of events is told once: the listener asks where the pointer is.
    bool moved = false;
    bool pressed = false;
    bool escape = false;
    while (XPending(m_display) > 0) {
        XEvent event;
        XNextEvent(m_display, &event);
        XGenericEventCookie* cookie = &event.xcookie;
        if (cookie->type != GenericEvent || cookie->extension != m_opcode || !XGetEventData(m_display, cookie))
            continue;
        const auto* raw = static_cast<const XIRawEvent*>(cookie->data);
        switch (cookie->evtype) {
        case XI_RawMotion:
            moved = m_moves || moved;
            break;
        case XI_RawButtonPress:
            // Wheel clicks (buttons 4 to 7) scroll; they press nothing.
            if (raw->detail < 4 || raw->detail > 7)
                pressed = true;
            break;
        case XI_RawKeyPress:
            if (m_keys && raw->detail == m_escape && m_escape != 0)
                escape = true;
            break;
        default:
            break;
        }
        XFreeEventData(m_display, cookie);
    }
    if (moved) {
        // A device reports hundreds of moves a second: the rest of this
        // motion is not asked for until the listener wants the next.
        m_moves = false;
        select();
        if (m_callbacks.moved)
            m_callbacks.moved();
    }
    if (pressed && m_callbacks.pressed)
        m_callbacks.pressed();
    if (escape && m_callbacks.escape)
        m_callbacks.escape();
}

} // namespace zorvi::app
