#include "Platform/X11/ActiveWindow.h"

#include "Platform/X11/OwnDisplay.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace zorvi {

namespace {

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

// The process's own X connection with the atoms asked once: a dictation's
// start and the context read beside it each wait only for their own answers.
struct Connection {
    xcb_connection_t* connection {nullptr};
    xcb_window_t root {0};
    xcb_atom_t activeWindow {0};
    xcb_atom_t wmPid {0};
    xcb_atom_t wmName {0};
    xcb_atom_t utf8String {0};
    xcb_atom_t ewmhActiveWindow {0};

    Connection()
    {
        const OwnDisplay& display = OwnDisplay::shared();
        connection = display.connection;
        root = display.root;
        if (!connection)
            return;
        // Asked together: one round trip for all of them.
        constexpr std::array names {"_NET_ACTIVE_WINDOW", "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING"};
        std::array<xcb_intern_atom_cookie_t, names.size()> cookies {};
        for (std::size_t index = 0; index < names.size(); ++index)
            cookies[index]
                = xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
        std::array<xcb_atom_t*, names.size()> into {&activeWindow, &wmPid, &wmName, &utf8String};
        for (std::size_t index = 0; index < names.size(); ++index) {
            const Owned<xcb_intern_atom_reply_t> reply(
                xcb_intern_atom_reply(connection, cookies[index], nullptr), &std::free);
            *into[index] = reply ? reply->atom : 0;
        }
    }

    static const Connection& shared()
    {
        static const Connection opened;
        return opened;
    }
};

// Up to 16 KiB of a property, as the window holds it.
xcb_get_property_cookie_t ask(const Connection& x, xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
{
    return xcb_get_property(x.connection, 0, window, property, type, 0, 4096);
}

// The property's bytes; nothing when absent, of another type or format, or
// when the window vanished meanwhile (the error comes back as the answer).
std::optional<std::string> answer(const Connection& x, xcb_get_property_cookie_t cookie, std::uint8_t format)
{
    xcb_generic_error_t* error = nullptr;
    const Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(x.connection, cookie, &error), &std::free);
    std::free(error);
    if (!reply || reply->format != format)
        return std::nullopt;
    const int length = xcb_get_property_value_length(reply.get());
    if (length <= 0)
        return std::nullopt;
    return std::string(static_cast<const char*>(xcb_get_property_value(reply.get())), static_cast<std::size_t>(length));
}

std::optional<std::uint32_t> cardinal(const std::optional<std::string>& value)
{
    if (!value || value->size() < sizeof(std::uint32_t))
        return std::nullopt;
    std::uint32_t number = 0;
    std::memcpy(&number, value->data(), sizeof number);
    return number;
}

} // namespace

std::optional<ActiveWindow> ActiveWindow::current()
{
    const Connection& x = Connection::shared();
    if (!x.connection || !x.activeWindow)
        return std::nullopt;
    const auto window = cardinal(answer(x, ask(x, x.root, x.activeWindow, XCB_ATOM_WINDOW), 32));
    if (!window || *window == XCB_WINDOW_NONE)
        return std::nullopt;

    // Everything else about the window in one round trip.
    const auto pid = ask(x, *window, x.wmPid, XCB_ATOM_CARDINAL);
    const auto wmClass = ask(x, *window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    const auto netName = ask(x, *window, x.wmName, x.utf8String);
    const auto legacyName = ask(x, *window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY);

    ActiveWindow result;
    result.windowId = *window;
    if (const auto number = cardinal(answer(x, pid, 32)))
        result.pid = static_cast<pid_t>(*number);
    // WM_CLASS holds two NUL-terminated strings: instance, then class.
    const std::string classes = answer(x, wmClass, 8).value_or(std::string());
    const auto split = classes.find('\0');
    result.instanceName = classes.substr(0, split);
    if (split != std::string::npos) {
        const auto rest = classes.substr(split + 1);
        result.className = rest.substr(0, rest.find('\0'));
    }
    result.title = answer(x, netName, 8).value_or(std::string());
    const std::string legacy = answer(x, legacyName, 8).value_or(std::string());
    if (result.title.empty())
        result.title = legacy;
    return result;
}

bool ActiveWindow::activate(std::uint64_t windowId)
{
    const Connection& x = Connection::shared();
    if (!x.connection || !x.activeWindow || windowId == 0)
        return false;
    xcb_client_message_event_t event {};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.window = static_cast<xcb_window_t>(windowId);
    event.type = x.activeWindow;
    event.format = 32;
    // Source 2: a pager acting for the user, which window managers honour
    // without the focus-stealing checks an application's request meets.
    event.data.data32[0] = 2;
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = 0;
    const auto sent = xcb_send_event_checked(x.connection, 0, x.root,
        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&event));
    // Waiting for the check also waits until the server has the message, as a sync would.
    xcb_generic_error_t* error = xcb_request_check(x.connection, sent);
    std::free(error);
    return error == nullptr;
}

} // namespace zorvi
