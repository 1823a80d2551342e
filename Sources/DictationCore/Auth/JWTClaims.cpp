/*
 * Cuts the payload out of a three-part token, decodes it from Base64URL and parses it as JSON;
 * expiry and email each repeat this and pick one claim. A failure at any step gives nothing, so
 * callers cannot tell a malformed token from a missing claim.
 */
#include "Auth/JWTClaims.h"

#include "Auth/Base64URL.h"
#include "Support/Bytes.h"
#include "Support/JsonField.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zorvi::JWTClaims {

namespace {

// Beyond this many seconds from 1970 a date overflows the clock's nanosecond
// count; such a claim is as unreadable as a missing one.
constexpr double largestSeconds = 9.0e9;

} // namespace

std::optional<Json> decode(std::string_view jwt)
{
    const auto firstDot = jwt.find('.');
    if (firstDot == std::string_view::npos)
        return std::nullopt;
    const auto secondDot = jwt.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || jwt.find('.', secondDot + 1) != std::string_view::npos)
        return std::nullopt;

    // In "aaa.bbb.ccc" the dots are at 3 and 7, so the payload starts at 4 and is 7 - 3 - 1 = 3
    // characters long.
    const auto payload = Base64URL::decode(jwt.substr(firstDot + 1, secondDot - firstDot - 1));
    if (!payload)
        return std::nullopt;
    auto claims = parseJson(textOf(*payload));
    if (!claims || !claims->is_object())
        return std::nullopt;
    return claims;
}

std::optional<TimePoint> expiry(std::string_view jwt)
{
    const auto claims = decode(jwt);
    if (!claims)
        return std::nullopt;
    const auto seconds = JsonField::number(*claims, "exp");
    // NaN needs its own test, because its comparison with the limit is false and would let it
    // through.
    if (!seconds || !std::isfinite(*seconds) || std::abs(*seconds) > largestSeconds)
        return std::nullopt;
    return fromUnixSeconds(*seconds);
}

std::optional<std::string> email(std::string_view idToken)
{
    const auto claims = decode(idToken);
    if (!claims)
        return std::nullopt;
    auto address = JsonField::string(*claims, "email");
    if (!address || address->empty())
        return std::nullopt;
    return address;
}

} // namespace zorvi::JWTClaims
