/*
 * Opens one XCB connection on the first call of shared() and remembers the outcome, so a failed
 * attempt is not repeated and later callers get the same null connection.
 */
#include "Platform/X11/OwnDisplay.h"

namespace zorvi {

namespace {

OwnDisplay open()
{
    OwnDisplay display;
    int screenNumber = 0;
    display.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(display.connection)) {
        // Even a failed connection object has to be released.
        xcb_disconnect(display.connection);
        display.connection = nullptr;
        return display;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    display.root = screens.rem > 0 ? screens.data->root : 0;
    return display;
}

} // namespace

const OwnDisplay& OwnDisplay::shared()
{
    static const OwnDisplay opened = open();
    return opened;
}

} // namespace zorvi
