/*
 * Ties a stored refresh token to the provider host that issued it, through the keychain account
 * name and the decision to keep or clear.
 */
#include "Auth/StoredSignIn.h"

#include "Support/Url.h"

namespace zorvi {

namespace StoredSignIn {

std::string signInHost(ApiEnvironment env)
{
    auto parts = Url::split(signInBase(env));
    return parts ? parts->host : std::string();
}

std::string keychainAccount(ApiEnvironment env)
{
    // Compares addresses, not environments, so an environment that uses production's provider also
    // shares its item.
    if (signInBase(env) == signInBase(ApiEnvironment::production))
        return "refresh-token";
    return "refresh-token@" + signInHost(env);
}

Decision decide(const StoredTokenRead& stored, ApiEnvironment env)
{
    const auto* token = std::get_if<StoredToken>(&stored);
    // Nothing to clear; an unreadable item stays until it is overwritten or deleted.
    if (!token)
        return Decision::keep;
    // A token stored without a host is cleared too, as its issuer cannot be matched.
    if (!isSignInConfigured(env) || !token->signInHost || *token->signInHost != signInHost(env))
        return Decision::clear;
    return Decision::keep;
}

} // namespace StoredSignIn

TokenStoreChoice chooseTokenStore(ApiEnvironment env, bool hasBundledServer)
{
    return env == ApiEnvironment::local && hasBundledServer ? TokenStoreChoice::memory : TokenStoreChoice::keychain;
}

} // namespace zorvi
