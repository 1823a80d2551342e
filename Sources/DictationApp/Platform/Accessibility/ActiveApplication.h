#pragma once

#include "Platform/Accessibility/AccessibleAddress.h"

#include <optional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace zorvi {

// The application on the accessibility bus whose window is marked active:
// where the display names no window (a native Wayland desktop), the one sign
// of the application in front that GNOME's and KDE's compositors give every
// client. Other processes than ours only: ours answer the bus on our main
// thread. Each call waits at most the time-out of the enclosing `AtSpi::Call`.
struct ActiveApplication {
    // The application's name on the bus ("konsole", "gnome-terminal-server").
    std::string name {};
    std::optional<pid_t> pid {};
    // The active window, which tells two windows of the application apart.
    AccessibleAddress window {};
    std::string windowTitle {};

    bool operator==(const ActiveApplication&) const = default;

    // What one look found (below).
    struct Look;
    static Look look();
    // The application `look` names.
    static std::optional<ActiveApplication> current();
};

// The application whose window is marked active; nothing when the bus cannot
// be reached, no window is marked active, or windows of more than one
// application are (`contested`: then none can be told apart).
struct ActiveApplication::Look {
    std::optional<ActiveApplication> active {};
    bool contested {false};
    // Where none is named: the applications (their names on the bus) that
    // answered every call of the look, so that none of theirs was in front,
    // whatever the others that did not answer had.
    std::vector<std::string> notInFront {};
};

} // namespace zorvi
