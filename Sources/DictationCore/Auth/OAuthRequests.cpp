/*
 * Builds the provider's addresses and form bodies, passing their parameters through one encoder.
 * The authorisation address carries the challenge, and the code exchange later carries the
 * verifier it was derived from. Both endpoint addresses start from signInBase(env), so the
 * environment selects the provider instance.
 */
#include "Auth/OAuthRequests.h"

#include "Support/Url.h"

namespace zorvi::OAuthRequests {

namespace {

// "&", "=", "+" and "%" are not in this set, so a value that contains them is escaped and cannot
// start a new pair.
constexpr std::string_view unreserved = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~";

} // namespace

std::string query(const Pairs& pairs)
{
    std::string result;
    for (const auto& [name, value] : pairs) {
        // Empty only before the first pair, since each pair adds at least "=": a=1 and b=2 give
        // "a=1&b=2".
        if (!result.empty())
            result.push_back('&');
        result += Url::percentEncode(name, unreserved);
        result.push_back('=');
        result += Url::percentEncode(value, unreserved);
    }
    return result;
}

std::string authorizeURL(ApiEnvironment env, const std::string& challenge, const std::string& state)
{
    return Url::appendingPath(signInBase(env), "oauth/authorize") + "?"
        + query({
            {"response_type", "code"},
            {"client_id", clientId(env)},
            {"redirect_uri", std::string(redirectURI)},
            {"scope", std::string(scope)},
            {"code_challenge", challenge},
            {"code_challenge_method", "S256"},
            {"state", state},
        });
}

std::string tokenURL(ApiEnvironment env)
{
    return Url::appendingPath(signInBase(env), "oauth/token");
}

std::string codeExchangeForm(const std::string& code, const std::string& verifier, const std::string& clientId)
{
    // OAuth requires the same redirect address here as in the authorisation request, hence the
    // shared constant.
    return query({
        {"grant_type", "authorization_code"},
        {"code", code},
        {"redirect_uri", std::string(redirectURI)},
        {"client_id", clientId},
        {"code_verifier", verifier},
    });
}

std::string refreshForm(const std::string& refreshToken, const std::string& clientId)
{
    return query({
        {"grant_type", "refresh_token"},
        {"refresh_token", refreshToken},
        {"client_id", clientId},
    });
}

} // namespace zorvi::OAuthRequests
