#pragma once

#include "Interface/Lang.h"
#include "Onboarding/PermissionSetup.h"

#include <string>

namespace zorvi {

// The status-bar menu's status line and whether its icon shows a problem.
struct StatusLine {
    struct Inputs {
        // The global key tap runs.
        bool tapActive {false};
        // No built-in server and nobody signed in: nothing can be dictated.
        bool needsSignIn {false};
        bool socketReady {false};
        // How to dictate with the current shortcuts; may be empty.
        std::string holdHint {};
        // Where the key tap hears keys: on a desktop where only X
        // applications' keys are heard, the line says so and names the
        // command to bind instead of the hint.
        KeySource keys {KeySource::display};
        // The key tap's source waits for its service's answer (the desktop's
        // shortcut service while it starts): no key is heard yet, and the
        // line says the application is still starting.
        bool keysWaiting {false};
        // The floating bar can show no window on this display: the line says
        // so and what to do, as long as the application runs.
        bool barHidden {false};
        // Who lets us type, and whether typing is allowed now: while GNOME has
        // not allowed it, the line says what the settings' notice bar says.
        TypingGrant typing {TypingGrant::settings};
        bool typingAllowed {true};
        Lang lang {Lang::en};
    };

    std::string text;
    bool problem {false};

    static StatusLine of(const Inputs& inputs);

    bool operator==(const StatusLine&) const = default;
};

} // namespace zorvi
