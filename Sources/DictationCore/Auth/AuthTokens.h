#pragma once

#include "Support/Clock.h"

#include <string>

namespace zorvi {

// The tokens of one sign-in or renewal as the provider issued them.
struct AuthTokens {
    std::string accessToken;
    // From this moment the access token is no longer used; the safety margin
    // is already taken off.
    TimePoint expiresAt {};
    // Empty when the provider's answer carried none.
    std::string refreshToken;

    bool operator==(const AuthTokens&) const = default;
};

} // namespace zorvi
