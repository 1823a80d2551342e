/*
 * Asks in two steps, first whether the extension exists and then which version the server speaks,
 * and gives the opcode only if both succeed.
 */
#include "Platform/X11/X11RawInput.h"

#include <X11/Xlib.h>
#include <X11/extensions/XInput2.h>

namespace zorvi {

std::optional<int> rawInputOpcode(Display* display)
{
    int opcode = 0, event = 0, error = 0;
    if (!XQueryExtension(display, "XInputExtension", &opcode, &event, &error))
        return std::nullopt;
    // Goes in as the version this client announces and comes back as the server's: 2.0 is refused,
    // 2.1 passes.
    int major = 2, minor = 2;
    if (XIQueryVersion(display, &major, &minor) != Success || major < 2 || (major == 2 && minor < 1))
        return std::nullopt;
    return opcode;
}

} // namespace zorvi
