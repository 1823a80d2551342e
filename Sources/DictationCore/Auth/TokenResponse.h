#pragma once

#include "Auth/AuthTokens.h"
#include "Support/Clock.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace zorvi {

// Turns every answer of the token endpoint, to a code exchange or a refresh,
// into one of three outcomes.
namespace TokenResponse {

// Taken off every token lifetime so that a token is retired before the
// provider and the service consider it expired.
inline constexpr Seconds expirySkew {30};

struct Tokens {
    AuthTokens tokens;
    std::optional<std::string> email;
    bool operator==(const Tokens&) const = default;
};

// The endpoint refused the grant for good.
struct Revoked {
    bool operator==(const Revoked&) const = default;
};

struct Unavailable {
    bool operator==(const Unavailable&) const = default;
};

using Parsed = std::variant<Tokens, Revoked, Unavailable>;

// `status` is absent when no HTTP answer arrived.
Parsed parse(std::optional<int> status, const std::optional<std::string>& data, TimePoint now);

} // namespace TokenResponse

} // namespace zorvi
