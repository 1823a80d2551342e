/*
 * Turns the chosen environment into the addresses and client identifier that the application
 * connects with. Each value is derived from constants on every call, so no state is kept here.
 * Production has its own sign-in provider, while staging and local share the development one; a
 * sign-in therefore carries over between those two but not to or from production.
 */
#include "Service/ApiEnvironment.h"

namespace zorvi {

namespace {

// Deployment addresses of the hosted service and its sign-in provider.
constexpr std::string_view productionApiHost = "api.zorvi.app";
constexpr std::string_view stagingApiHost = "api.staging.zorvi.app";
constexpr std::string_view productionSignIn = "https://signin.zorvi.app";
constexpr std::string_view developmentSignIn = "https://dev.signin.zorvi.app";
constexpr std::string_view localOrigin = "127.0.0.1:8787";

constexpr std::string_view placeholderClientId = "PRODUCTION_CLIENT_ID_TBD";

} // namespace

std::string restBase(ApiEnvironment env)
{
    switch (env) {
    case ApiEnvironment::production:
        return "https://" + std::string(productionApiHost);
    case ApiEnvironment::staging:
        return "https://" + std::string(stagingApiHost);
    // Local leaves the switch for the return below it, which also answers a value outside the
    // enumeration. Having no default label lets a compiler warn when a new environment is not
    // handled.
    case ApiEnvironment::local:
        break;
    }
    return "http://" + std::string(localOrigin);
}

std::string dictateURL(ApiEnvironment env)
{
    switch (env) {
    case ApiEnvironment::production:
        return "wss://" + std::string(productionApiHost) + "/v1/dictate";
    case ApiEnvironment::staging:
        return "wss://" + std::string(stagingApiHost) + "/v1/dictate";
    case ApiEnvironment::local:
        break;
    }
    return "ws://" + std::string(localOrigin) + "/v1/dictate";
}

std::string signInBase(ApiEnvironment env)
{
    return std::string(env == ApiEnvironment::production ? productionSignIn : developmentSignIn);
}

std::string clientId(ApiEnvironment env)
{
    return env == ApiEnvironment::production ? "Bn6JqE3sYt9DfH5r" : "Qm4TzR8vLp2KwX7c";
}

bool isSignInConfigured(ApiEnvironment env)
{
    return clientId(env) != placeholderClientId;
}

bool sharesSignIn(ApiEnvironment env, ApiEnvironment with)
{
    return signInBase(env) == signInBase(with);
}

ApiEnvironment chosenEnvironment(const std::optional<std::string>& stored, ApiEnvironment buildDefault)
{
    if (!stored)
        return buildDefault;
    // A stored name that matches no raw value, such as "prod", is treated like a missing one.
    return fromRaw<ApiEnvironment>(*stored).value_or(buildDefault);
}

} // namespace zorvi
