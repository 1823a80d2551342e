#pragma once

#include "Auth/KeychainPort.h"
#include "Auth/StoredSignIn.h"
#include "Auth/TokenStorePort.h"
#include "Service/ApiEnvironment.h"
#include "Support/Diagnostics.h"

#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The refresh token in the user's keychain: one item per sign-in provider
// instance, holding the token and the host of the provider that issued it.
// Keychain failures are logged, never thrown: a failed read counts as no token.
class KeychainTokenStore final : public TokenStorePort {
public:
    // The keychain must outlive the store.
    KeychainTokenStore(KeychainPort& keychain, std::string service, ApiEnvironment env, Diagnostics diagnostics);

    // The keychain service of the refresh token for a bundle identifier.
    static std::string serviceName(std::string_view bundleIdentifier);

    std::optional<std::string> loadRefreshToken() override;
    void saveRefreshToken(const std::string& token) override;
    void clear() override;
    // Deletes, once at launch, a token that belongs to another provider
    // instance or that sign-in is not set up for.
    void resolveAtLaunch();

private:
    struct Read {
        StoredTokenRead stored;
        std::optional<std::string> token;
    };

    Read read();

    KeychainPort& m_keychain;
    std::string m_service;
    std::string m_account;
    ApiEnvironment m_env;
    Diagnostics m_diagnostics;
};

} // namespace zorvi
