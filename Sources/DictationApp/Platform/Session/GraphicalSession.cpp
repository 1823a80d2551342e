/*
 * Settles which platform the toolkit is asked for, then checks the display that platform needs.
 * Wayland is judged by its environment variable alone, while X11 is tested by really connecting to
 * the display.
 */
#include "Platform/Session/GraphicalSession.h"

#include <cstdlib>
#include <string_view>
#include <xcb/xcb.h>

namespace zorvi::app::GraphicalSession {

namespace {

std::string environment(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// The platform the toolkit will load: "-platform NAME" (or "--platform",
// "-platform=NAME") wins over QT_QPA_PLATFORM; its options after ":" and
// fallbacks after ";" do not change which kind it is.
std::string platformName(const std::vector<std::string>& arguments)
{
    std::string name = environment("QT_QPA_PLATFORM");
    // Starts at 1 to pass over the program's own name. The loop runs to the end, so the last
    // platform argument wins over earlier ones.
    for (std::size_t at = 1; at < arguments.size(); ++at) {
        std::string_view argument = arguments[at];
        argument.remove_prefix(argument.starts_with("--") ? 2 : (argument.starts_with("-") ? 1 : 0));
        if (argument == "platform" && at + 1 < arguments.size())
            name = arguments[at + 1];
        else if (argument.starts_with("platform="))
            name = std::string(argument.substr(9));
    }
    // "wayland;xcb" gives "wayland"; a name with neither mark is kept whole, since a failed find
    // takes the full length.
    return name.substr(0, name.find_first_of(":;"));
}

bool displayOpens(const std::string& display)
{
    // xcb_connect returns a connection object even when it fails, so the error has to be asked
    // for, and the object is released in both cases.
    xcb_connection_t* connection = xcb_connect(display.c_str(), nullptr);
    const bool opens = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return opens;
}

} // namespace

std::string requestedPlatform(const std::vector<std::string>& arguments)
{
    return platformName(arguments);
}

std::optional<std::string> unreachable(const std::vector<std::string>& arguments)
{
    const std::string platform = platformName(arguments);
    if (!platform.empty() && platform != "xcb" && platform != "wayland")
        return std::nullopt;
    const std::string display = environment("DISPLAY");
    const std::string wayland = environment("WAYLAND_DISPLAY");
    if (platform == "wayland")
        return wayland.empty()
            ? std::optional<std::string>("no graphical session was found: WAYLAND_DISPLAY is not set")
            : std::nullopt;
    // With no platform named, a Wayland display is enough; an explicit "xcb" needs DISPLAY even on
    // a Wayland desktop.
    if (display.empty()) {
        if (platform.empty() && !wayland.empty())
            return std::nullopt;
        return "no graphical session was found: DISPLAY is not set";
    }
    if (!displayOpens(display))
        return "the display " + display + " cannot be opened";
    return std::nullopt;
}

bool nativeWayland()
{
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no Wayland.
    return wayland && *wayland;
}

} // namespace zorvi::app::GraphicalSession
