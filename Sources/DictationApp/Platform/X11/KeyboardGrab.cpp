#include "Platform/X11/KeyboardGrab.h"

#include "Platform/X11/OwnDisplay.h"

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace zorvi::KeyboardGrab {

Holder holder()
{
    const OwnDisplay& display = OwnDisplay::shared();
    if (!display.connection || !display.root)
        return Holder::focus;
    const xcb_grab_keyboard_cookie_t cookie = xcb_grab_keyboard(
        display.connection, 0, display.root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
        xcb_grab_keyboard_reply(display.connection, cookie, nullptr), &std::free);
    if (!reply)
        return Holder::focus;
    switch (reply->status) {
    case XCB_GRAB_STATUS_SUCCESS: {
        // Waited for: keys another connection sends next must find it let go.
        xcb_ungrab_keyboard(display.connection, XCB_CURRENT_TIME);
        std::free(xcb_get_input_focus_reply(display.connection, xcb_get_input_focus(display.connection), nullptr));
        return Holder::focus;
    }
    case XCB_GRAB_STATUS_ALREADY_GRABBED:
    case XCB_GRAB_STATUS_FROZEN:
        return Holder::grabbed;
    default:
        // Not viewable or an invalid time: nothing says another client has it.
        return Holder::focus;
    }
}

} // namespace zorvi::KeyboardGrab
