#pragma once

#include <xcb/xcb.h>

namespace zorvi {

// The process's own connection to the X display, opened on first use and kept:
// Qt's may not be X11 at all. An XCB connection may be used from several
// threads at once, so each caller waits only for its own answers.
struct OwnDisplay {
    xcb_connection_t* connection {nullptr};
    xcb_window_t root {0};

    // Null connection and root when no X display can be reached.
    static const OwnDisplay& shared();
};

} // namespace zorvi
