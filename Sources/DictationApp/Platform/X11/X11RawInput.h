#pragma once

#include <optional>

struct _XDisplay;

namespace zorvi {

// The input extension's opcode when the server speaks version 2.1 or later,
// else nothing. A client that announces less gets no raw events while another
// client grabs the device: no button release under a window manager's click
// grab, no key or press while a menu holds the keyboard or the pointer.
std::optional<int> rawInputOpcode(_XDisplay* display);

} // namespace zorvi
