#pragma once

#include "Support/Clock.h"
#include "Support/Json.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Reads the claims of a JSON Web Token without verifying it: only to learn an
// access token's expiry and the account's e-mail.
namespace JWTClaims {

// The payload when it is a JSON object.
std::optional<Json> decode(std::string_view jwt);
// The "exp" claim when it is a number of seconds since 1970 that a date can hold.
std::optional<TimePoint> expiry(std::string_view jwt);
// The "email" claim when it is a non-empty string.
std::optional<std::string> email(std::string_view idToken);

} // namespace JWTClaims

} // namespace zorvi
