#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The application that a dictation or command is aimed at.
struct AppContext {
    std::string bundleId {};
    // Title of the focused window; may be empty.
    std::string windowTitle {};
    // Host of the website shown, when the application is a browser on a site.
    std::optional<std::string> site {};
    // The onboarding practice field rather than another application.
    bool practice {false};

    bool operator==(const AppContext&) const = default;
};

} // namespace zorvi
