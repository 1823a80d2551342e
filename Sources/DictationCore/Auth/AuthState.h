#pragma once

#include <optional>
#include <string>
#include <variant>

namespace zorvi {

// A refresh token exists; the e-mail is known only after a sign-in in this process.
struct AuthSignedIn {
    std::optional<std::string> email;
    bool operator==(const AuthSignedIn&) const = default;
};

struct AuthSignedOut {
    bool operator==(const AuthSignedOut&) const = default;
};

// A renewal of the access token is in flight.
struct AuthRefreshing {
    bool operator==(const AuthRefreshing&) const = default;
};

using AuthState = std::variant<AuthSignedIn, AuthSignedOut, AuthRefreshing>;

} // namespace zorvi
