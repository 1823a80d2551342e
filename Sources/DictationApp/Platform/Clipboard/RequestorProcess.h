#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>

struct xcb_connection_t;

namespace zorvi {

// The process behind an X window: the server names the client that made the
// window, and the client's process, through the X-Resource extension. A
// selection request names the requestor's window, so this tells who asked.
namespace RequestorProcess {

// Whether the server offers the extension.
bool available(xcb_connection_t* connection);
// Nothing where the server has no extension, the window is gone or the
// client is not local.
std::optional<pid_t> of(xcb_connection_t* connection, std::uint32_t window);

} // namespace RequestorProcess

} // namespace zorvi
