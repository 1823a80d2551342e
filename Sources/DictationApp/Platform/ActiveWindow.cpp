#include "Platform/ActiveWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <memory>
#include <mutex>

namespace zorvi {

namespace {

// A connection of our own, opened on first use and kept: Qt's may not be X11
// at all, and this one is used from more than one thread, under the lock.
std::mutex& displayLock()
{
    static std::mutex lock;
    return lock;
}

Display* display()
{
    static Display* const connection = XOpenDisplay(nullptr);
    return connection;
}

struct XFreeDeleter {
    void operator()(unsigned char* data) const
    {
        if (data)
            XFree(data);
    }
};

// One property as raw items; nothing when absent or of another format.
std::optional<std::pair<std::unique_ptr<unsigned char, XFreeDeleter>, unsigned long>> property(
    Display* connection, Window window, const char* name, Atom type, int format)
{
    const Atom atom = XInternAtom(connection, name, False);
    Atom actualType = None;
    int actualFormat = 0;
    unsigned long items = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(
        connection, window, atom, 0, 4096, False, type, &actualType, &actualFormat, &items, &remaining, &data);
    std::unique_ptr<unsigned char, XFreeDeleter> owned(data);
    if (status != Success || !owned || actualFormat != format || items == 0)
        return std::nullopt;
    return std::pair {std::move(owned), items};
}

std::string textProperty(Display* connection, Window window, const char* name, Atom type)
{
    auto value = property(connection, window, name, type, 8);
    if (!value)
        return {};
    return std::string(reinterpret_cast<const char*>(value->first.get()), value->second);
}

// Errors from a window that vanished between two requests must not end the process.
struct ErrorsIgnored {
    using Handler = int (*)(Display*, XErrorEvent*);
    Handler previous {XSetErrorHandler([](Display*, XErrorEvent*) { return 0; })};
    ~ErrorsIgnored() { XSetErrorHandler(previous); }
};

} // namespace

std::optional<ActiveWindow> ActiveWindow::current()
{
    std::lock_guard lock(displayLock());
    Display* connection = display();
    if (!connection)
        return std::nullopt;
    const ErrorsIgnored errorsIgnored;

    auto active = property(connection, DefaultRootWindow(connection), "_NET_ACTIVE_WINDOW", XA_WINDOW, 32);
    if (!active)
        return std::nullopt;
    const Window window = *reinterpret_cast<const Window*>(active->first.get());
    if (window == None)
        return std::nullopt;

    ActiveWindow result;
    result.windowId = window;
    if (auto pid = property(connection, window, "_NET_WM_PID", XA_CARDINAL, 32))
        result.pid = static_cast<pid_t>(*reinterpret_cast<const unsigned long*>(pid->first.get()));
    // WM_CLASS holds two NUL-terminated strings: instance, then class.
    const std::string wmClass = textProperty(connection, window, "WM_CLASS", XA_STRING);
    const auto split = wmClass.find('\0');
    result.instanceName = wmClass.substr(0, split);
    if (split != std::string::npos) {
        const auto rest = wmClass.substr(split + 1);
        result.className = rest.substr(0, rest.find('\0'));
    }
    result.title = textProperty(connection, window, "_NET_WM_NAME", XInternAtom(connection, "UTF8_STRING", False));
    if (result.title.empty())
        result.title = textProperty(connection, window, "WM_NAME", AnyPropertyType);
    // No sync here: each read above already waited for its answer or its
    // error, and one more round trip would only delay a starting dictation.
    return result;
}

bool ActiveWindow::activate(std::uint64_t windowId)
{
    std::lock_guard lock(displayLock());
    Display* connection = display();
    if (!connection || windowId == 0)
        return false;
    const ErrorsIgnored errorsIgnored;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(windowId);
    event.xclient.message_type = XInternAtom(connection, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    // Source 2: a pager acting for the user, which window managers honour
    // without the focus-stealing checks an application's request meets.
    event.xclient.data.l[0] = 2;
    event.xclient.data.l[1] = CurrentTime;
    event.xclient.data.l[2] = 0;
    const Status sent = XSendEvent(connection, DefaultRootWindow(connection), False,
        SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XSync(connection, False);
    return sent != 0;
}

} // namespace zorvi
