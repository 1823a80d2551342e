#pragma once

#include <optional>
#include <string>

namespace zorvi {

// The application that a dictation or command is aimed at.
struct AppContext {
    std::string appId {};
    // Title of the focused window; may be empty.
    std::string windowTitle {};
    // Host of the website shown, when the application is a browser on a site.
    std::optional<std::string> site {};
    // The onboarding practice field rather than another application.
    bool practice {false};
    // The focused top-level window, as the platform names it (on X11 the window
    // id). Absent where windows cannot be told apart; then only the
    // application is compared.
    std::optional<std::string> windowId {};
    // What the look that named the application could tell. One that a party
    // left unanswered (a busy program), or where several claimed the front,
    // tells nothing of what is in front. One that every party answered and
    // that named no application is an answer: nobody the desktop names is.
    enum class Look { answered, untold };
    Look look {Look::answered};

    bool operator==(const AppContext&) const = default;
};

} // namespace zorvi
