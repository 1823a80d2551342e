#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zorvi::app {

// Whether the windowing toolkit will find a display to open: without one it
// ends the process with an abort and a message about reinstalling. Asked
// before the application object is made, from the environment and the
// arguments that choose the toolkit's platform.
namespace GraphicalSession {

// What to tell the user when no display can be reached; none when one can,
// or when the platform asked for draws without one (offscreen).
std::optional<std::string> unreachable(const std::vector<std::string>& arguments);

// The platform the toolkit is told to load ("-platform NAME" on the command
// line, else QT_QPA_PLATFORM), without its options; empty when none is named.
std::string requestedPlatform(const std::vector<std::string>& arguments);

// The session is a Wayland desktop (WAYLAND_DISPLAY names its compositor),
// whatever display our own windows use there.
bool nativeWayland();

} // namespace GraphicalSession

} // namespace zorvi::app
