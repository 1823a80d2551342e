#pragma once

#include "Auth/AccessTokenSource.h"

#include <memory>

namespace zorvi {

class AuthSession;
class SignOutGate;

// The session as the network clients see it when the service is reached over
// the network: account-deleted reports go through the sign-out gate instead
// of signing out at once.
class GatedTokens final : public AccessTokenSource {
public:
    GatedTokens(AuthSession& auth, std::shared_ptr<SignOutGate> gate);

    void withAccessToken(TokenBody body) override;
    void handleUnauthorized(TokenBody body) override;
    bool isSignedOut() const override;
    int sessionEpoch() const override;
    void accountDeleted(bool confirmed, int epoch) override;

private:
    AuthSession& m_auth;
    std::shared_ptr<SignOutGate> m_gate;
};

} // namespace zorvi
