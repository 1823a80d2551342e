#pragma once

#include "Auth/AuthState.h"

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// The account row of the status-bar menu.
struct AppMenuAccount {
    struct SignedIn {
        std::optional<std::string> email;
        bool operator==(const SignedIn&) const = default;
    };
    // The built-in local server is in use: there is no account.
    struct NotNeeded {
        bool operator==(const NotNeeded&) const = default;
    };
    struct SignedOut {
        bool operator==(const SignedOut&) const = default;
    };

    std::variant<SignedIn, NotNeeded, SignedOut> value {NotNeeded {}};

    // The row for a session state: a renewal in flight leaves `current` as it is.
    static AppMenuAccount of(bool usesBundledServer, const AuthState& state, const AppMenuAccount& current);

    bool operator==(const AppMenuAccount&) const = default;
};

} // namespace zorvi
