/*
 * Checks how a token endpoint's answer becomes tokens, a revoked sign-in or a temporary failure,
 * and how claims are read from a JWT. A status, a body and a fixed time go into
 * TokenResponse::parse, which works out the expiry from the stated lifetime or else from the
 * access token's own claim. The email comes from the ID token. The last test covers the JWT
 * decoding by itself, including malformed tokens and unusable expiry values.
 */
#include "Auth/Base64URL.h"
#include "Auth/JWTClaims.h"
#include "Auth/TokenResponse.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

// Wraps claims in the three-part form of a JWT. The last part is plain text rather than a real
// signature, and decoding accepts it, so reading claims says nothing about who issued the token.
std::string jwt(const std::string& claims)
{
    return "eyJhbGciOiJub25lIn0." + Base64URL::encode(bytesOf(claims)) + ".sig";
}

// The moment at which responses count as received; the expected expiries below are offsets from
// it.
const TimePoint T = fromUnixSeconds(1'700'000'000);

TEST(TokenResponseTests, OutcomesByStatusAndBody)
{
    // Expires 600 seconds after T.
    const std::string accessJwt = jwt(R"({"exp":1700000600})");
    struct Case {
        const char* name;
        std::optional<int> status;
        std::optional<std::string> body;
        TokenResponse::Parsed expected;
    };
    // Thirty seconds are taken off the lifetime: 3600 gives T + 3570 s, 31 gives T + 1 s, and 30
    // leaves nothing, so the answer is unusable. A lifetime that is missing or not a number falls
    // back to the token's exp claim, 600 - 30 = 570 s. Revoked needs both status 400 and exactly
    // "invalid_grant"; other failures are Unavailable, so they are not mistaken for the end of the
    // sign-in.
    const Case cases[] = {
        {"no status", std::nullopt, R"({"access_token":"a","expires_in":3600})", TokenResponse::Unavailable {}},
        {"lifetime", 200, R"({"access_token":"a","expires_in":3600,"refresh_token":"r"})",
            TokenResponse::Tokens {{"a", T + 3570s, "r"}, std::nullopt}},
        {"lifetime of the skew alone", 200, R"({"access_token":"a","expires_in":30})", TokenResponse::Unavailable {}},
        {"one second left", 200, R"({"access_token":"a","expires_in":31})",
            TokenResponse::Tokens {{"a", T + 1s, ""}, std::nullopt}},
        {"fractional lifetime", 200, R"({"access_token":"a","expires_in":90.5})",
            TokenResponse::Tokens {{"a", T + 60500ms, ""}, std::nullopt}},
        {"expiry from the token", 200, R"({"access_token":")" + accessJwt + R"("})",
            TokenResponse::Tokens {{accessJwt, T + 570s, ""}, std::nullopt}},
        {"lifetime as a string", 200, R"({"access_token":")" + accessJwt + R"(","expires_in":"3600"})",
            TokenResponse::Tokens {{accessJwt, T + 570s, ""}, std::nullopt}},
        {"no expiry at all", 200, R"({"access_token":"opaque"})", TokenResponse::Unavailable {}},
        {"absurd lifetime", 200, R"({"access_token":"a","expires_in":1e300})", TokenResponse::Unavailable {}},
        {"empty access token", 200, R"({"access_token":"","expires_in":3600})", TokenResponse::Unavailable {}},
        {"refresh token not a string", 200, R"({"access_token":"a","expires_in":3600,"refresh_token":5})",
            TokenResponse::Tokens {{"a", T + 3570s, ""}, std::nullopt}},
        {"body not an object", 200, R"(["access_token"])", TokenResponse::Unavailable {}},
        {"no body", 200, std::nullopt, TokenResponse::Unavailable {}},
        {"invalid grant", 400, R"({"error":"invalid_grant"})", TokenResponse::Revoked {}},
        {"other error", 400, R"({"error":"invalid_request"})", TokenResponse::Unavailable {}},
        {"wrong case", 400, R"({"error":"Invalid_Grant"})", TokenResponse::Unavailable {}},
        {"400 without JSON", 400, "invalid_grant", TokenResponse::Unavailable {}},
        {"401 invalid grant", 401, R"({"error":"invalid_grant"})", TokenResponse::Unavailable {}},
        {"server error", 503, R"({"access_token":"a","expires_in":3600})", TokenResponse::Unavailable {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TokenResponse::parse(c.status, c.body, T), c.expected) << c.name;
}

TEST(TokenResponseTests, TheEmailComesFromTheIdToken)
{
    struct Case {
        std::string idToken;
        std::optional<std::string> email;
    };
    // A missing or empty email and an ID token that cannot be decoded give no email, yet the
    // tokens themselves are still accepted.
    const Case cases[] = {
        {jwt(R"({"email":"user@example.com"})"), "user@example.com"},
        {jwt(R"({"sub":"1"})"), std::nullopt},
        {jwt(R"({"email":""})"), std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = TokenResponse::parse(
            200, R"({"access_token":"a","expires_in":3600,"id_token":")" + c.idToken + R"("})", T);
        // Must be an ASSERT: std::get throws when the variant holds another outcome.
        ASSERT_TRUE(std::holds_alternative<TokenResponse::Tokens>(parsed)) << c.idToken;
        EXPECT_EQ(std::get<TokenResponse::Tokens>(parsed).email, c.email) << c.idToken;
    }
}

TEST(JWTClaimsTests, OnlyThreeSegmentsWithAnObjectPayloadGiveClaims)
{
    const std::string payload = Base64URL::encode(bytesOf(R"({"a":1})"));
    EXPECT_TRUE(JWTClaims::decode("h." + payload + ".s"));
    // The outer segments may be empty, but both dots must be there; two or four segments are
    // refused.
    EXPECT_TRUE(JWTClaims::decode("." + payload + "."));
    EXPECT_FALSE(JWTClaims::decode("h." + payload));
    EXPECT_FALSE(JWTClaims::decode("h." + payload + ".s.x"));
    // The payload must be a JSON object, so a valid array is refused just like text that is not
    // Base64URL.
    EXPECT_FALSE(JWTClaims::decode(jwt("[1,2]")));
    EXPECT_FALSE(JWTClaims::decode("h.!!!.s"));

    // Eleven bytes of JSON encode to fifteen characters, which need one "="; ten need two.
    ASSERT_EQ(Base64URL::encode(bytesOf(R"({"exp":10})")).size() % 4, 2U);
    EXPECT_EQ(JWTClaims::expiry(jwt(R"({"exp":10})")), fromUnixSeconds(10));
    // Fractions of a second are kept.
    EXPECT_EQ(JWTClaims::expiry(jwt(R"({"exp":10.25})")), fromUnixSeconds(10.25));
    EXPECT_EQ(JWTClaims::expiry(jwt(R"({"exp":"10"})")), std::nullopt);
    // A number too large for a time point gives no expiry instead of overflowing.
    EXPECT_EQ(JWTClaims::expiry(jwt(R"({"exp":1e30})")), std::nullopt);
}

} // namespace
} // namespace zorvi
