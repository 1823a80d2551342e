#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <sys/types.h>

namespace zorvi {

// The window the window manager marks active (EWMH `_NET_ACTIVE_WINDOW`) and
// what the X server knows of its owner.
struct ActiveWindow {
    // The X window id of the top-level window; tells two windows of one application apart.
    std::uint64_t windowId {0};
    std::optional<pid_t> pid {};
    // The two halves of WM_CLASS.
    std::string instanceName {};
    std::string className {};
    // `_NET_WM_NAME`, else WM_NAME.
    std::string title {};

    bool operator==(const ActiveWindow&) const = default;

    // Nothing when there is no X display or no active window.
    static std::optional<ActiveWindow> current();
    // Asks the window manager (EWMH client message) to make `windowId` the
    // active window; false without an X display or when it cannot be sent.
    static bool activate(std::uint64_t windowId);
};

} // namespace zorvi
