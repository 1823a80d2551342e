#pragma once

#include "Auth/AuthTokens.h"

#include <variant>

namespace zorvi {

// The provider issued new tokens.
struct RefreshTokens {
    AuthTokens tokens;
    bool operator==(const RefreshTokens&) const = default;
};

// The provider refused the refresh token for good.
struct RefreshRevoked {
    bool operator==(const RefreshRevoked&) const = default;
};

// No usable answer: no connection, an unexpected status, an unreadable body.
struct RefreshUnavailable {
    bool operator==(const RefreshUnavailable&) const = default;
};

using RefreshOutcome = std::variant<RefreshTokens, RefreshRevoked, RefreshUnavailable>;

} // namespace zorvi
