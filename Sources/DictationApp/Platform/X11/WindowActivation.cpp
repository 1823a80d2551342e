/*
 * Sends window requests over one lazily opened Xlib connection shared by all callers. Each public
 * function hands its request as a lambda to withActivationWindow, which takes the lock, checks
 * that the window exists, runs the request and reports success only if no X error was caught.
 * Apart from direct focusing, the requests are messages to the root window, so true means the
 * message went out, not that the window manager complied.
 */
#include "Platform/X11/WindowActivation.h"

#include "Platform/X11/XErrorsCaught.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <mutex>

namespace zorvi::WindowActivation {

namespace {

// A connection of our own, kept open: Qt's may not be X11 at all.
std::mutex& activationDisplayLock()
{
    static std::mutex lock;
    return lock;
}

Display* activationDisplay()
{
    // Tried once: a null result is kept as well, so a display that appears later is not picked up.
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

bool activationWindowExists(Display* connection, Window window)
{
    XWindowAttributes attributes;
    // An id of 0 is turned down before the server is asked.
    return window != None && XGetWindowAttributes(connection, window, &attributes) != 0;
}

// A client message to the root window, as EWMH asks of every such request.
bool activationSendToRoot(Display* connection, Window window, const char* type, const long (&data)[5])
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.serial = 0;
    event.xclient.send_event = True;
    event.xclient.display = connection;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(connection, type, False);
    event.xclient.format = 32;
    for (int index = 0; index < 5; ++index)
        event.xclient.data.l[index] = data[index];
    const Status sent = XSendEvent(
        connection, DefaultRootWindow(connection), False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
    // Waits until the server has handled the message, so an error it caused has arrived before
    // withActivationWindow asks errors.failed().
    XSync(connection, False);
    return sent != 0;
}

template <typename Work> bool withActivationWindow(std::uint64_t windowId, Work work)
{
    // Held through the whole exchange, because the window check, the request and the error check
    // belong together on the shared connection.
    std::lock_guard lock(activationDisplayLock());
    Display* connection = activationDisplay();
    if (connection == nullptr)
        return false;
    // A window that vanished between two requests must not end the process.
    const XErrorsCaught errors(connection);
    const Window window = static_cast<Window>(windowId);
    if (!activationWindowExists(connection, window))
        return false;
    const bool done = work(connection, window);
    return done && !errors.failed();
}

} // namespace

bool exists(std::uint64_t windowId)
{
    return withActivationWindow(windowId, [](Display*, Window) { return true; });
}

bool requestActive(std::uint64_t windowId)
{
    return withActivationWindow(windowId, [](Display* connection, Window window) {
        // Source 2 (a pager), the current time, and no window of ours as the requester.
        const long data[5] {2, CurrentTime, 0, 0, 0};
        return activationSendToRoot(connection, window, "_NET_ACTIVE_WINDOW", data);
    });
}

bool focusDirectly(std::uint64_t windowId)
{
    return withActivationWindow(windowId, [](Display* connection, Window window) {
        XRaiseWindow(connection, window);
        XSetInputFocus(connection, window, RevertToParent, CurrentTime);
        // Says only that both requests were issued; errors.failed() still decides the result.
        return true;
    });
}

bool keepAbove(std::uint64_t windowId, bool above)
{
    return withActivationWindow(windowId, [above](Display* connection, Window window) {
        // Action 1 adds the state and 0 removes it; the third value is an unused second state, and
        // source 1 stands for a normal application.
        const long data[5] {
            above ? 1L : 0L, static_cast<long>(XInternAtom(connection, "_NET_WM_STATE_ABOVE", False)), 0, 1, 0};
        return activationSendToRoot(connection, window, "_NET_WM_STATE", data);
    });
}

bool showOnAllDesktops(std::uint64_t windowId)
{
    return withActivationWindow(windowId, [](Display* connection, Window window) {
        const long data[5] {static_cast<long>(0xFFFFFFFF), 2, 0, 0, 0};
        return activationSendToRoot(connection, window, "_NET_WM_DESKTOP", data);
    });
}

} // namespace zorvi::WindowActivation
