/*
 * Checks a token endpoint answer step by step: status, body, access token, then an expiry still
 * ahead. A failed step gives Unavailable; only status 400 with "invalid_grant" gives Revoked.
 */
#include "Auth/TokenResponse.h"

#include "Auth/JWTClaims.h"
#include "Support/Json.h"
#include "Support/JsonField.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi::TokenResponse {

namespace {

// A lifetime beyond this overflows the clock; it is read as unusable.
constexpr double longestLifetimeSeconds = 1.0e9;

std::optional<TimePoint> expiryOf(const Json& body, const std::string& accessToken, TimePoint now)
{
    const auto skew = std::chrono::duration_cast<TimePoint::duration>(expirySkew);
    // The lifetime in the body wins over the expiry inside the token, and an unusable lifetime
    // does not fall back to it.
    if (const auto lifetime = JsonField::number(body, "expires_in")) {
        if (!std::isfinite(*lifetime) || std::abs(*lifetime) > longestLifetimeSeconds)
            return std::nullopt;
        // With the 30-second skew, a lifetime of 3600 ends at now + 3570; one of 30 ends at now,
        // which parse refuses.
        return now + std::chrono::duration_cast<TimePoint::duration>(Seconds(*lifetime)) - skew;
    }
    if (const auto exp = JWTClaims::expiry(accessToken))
        return *exp - skew;
    return std::nullopt;
}

} // namespace

Parsed parse(std::optional<int> status, const std::optional<std::string>& data, TimePoint now)
{
    if (!status)
        return Unavailable {};
    std::optional<Json> body;
    if (data) {
        body = parseJson(*data);
        // Dropping arrays and bare values here means that the field reads below work on an object.
        if (body && !body->is_object())
            body.reset();
    }

    if (*status == 400) {
        if (body && JsonField::string(*body, "error") == "invalid_grant")
            return Revoked {};
        return Unavailable {};
    }
    if (*status != 200 || !body)
        return Unavailable {};

    const auto accessToken = JsonField::string(*body, "access_token");
    if (!accessToken || accessToken->empty())
        return Unavailable {};
    const auto expiresAt = expiryOf(*body, *accessToken, now);
    if (!expiresAt || *expiresAt <= now)
        return Unavailable {};

    std::optional<std::string> email;
    if (const auto idToken = JsonField::string(*body, "id_token"))
        email = JWTClaims::email(*idToken);
    // An answer without a refresh token still succeeds and leaves that field empty, so callers
    // must check it.
    return Tokens {
        AuthTokens {*accessToken, *expiresAt, JsonField::string(*body, "refresh_token").value_or("")},
        std::move(email),
    };
}

} // namespace zorvi::TokenResponse
