#pragma once

#include "Onboarding/SignInMethod.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// What happens to the sign-in window: the user's buttons and the answers of
// the operations it asked for.
struct WelcomeEvent {
    struct Choose {
        SignInMethod method {SignInMethod::email};
        bool operator==(const Choose&) const = default;
    };
    // The answer to the connection check with that id.
    struct ConnectionChecked {
        int id {0};
        bool reachable {false};
        bool operator==(const ConnectionChecked&) const = default;
    };
    // A sign-in completed.
    struct SignedIn {
        std::optional<std::string> email {};
        bool operator==(const SignedIn&) const = default;
    };
    // Check the connection again.
    struct Retry {
        bool operator==(const Retry&) const = default;
    };
    // Open the sign-in page again.
    struct Reopen {
        bool operator==(const Reopen&) const = default;
    };
    // Give up the pending sign-in.
    struct Cancel {
        bool operator==(const Cancel&) const = default;
    };
    // The pending sign-in ran out of time.
    struct SignInExpired {
        bool operator==(const SignInExpired&) const = default;
    };
    // The page did not open, or the sign-in failed.
    struct SignInFailed {
        bool operator==(const SignInFailed&) const = default;
    };
    // Leave the signed-in screen.
    struct Continue {
        bool operator==(const Continue&) const = default;
    };

    std::variant<Choose, ConnectionChecked, SignedIn, Retry, Reopen, Cancel, SignInExpired, SignInFailed, Continue>
        value;

    bool operator==(const WelcomeEvent&) const = default;
};

} // namespace zorvi
