#pragma once

#include "Auth/AccessTokenSource.h"

#include <string>

namespace zorvi {

// The built-in local server's shared token: it never changes and cannot be
// renewed, so the user is never signed out of it.
class FixedToken final : public AccessTokenSource {
public:
    explicit FixedToken(std::string token)
        : m_token(std::move(token))
    { }

    void withAccessToken(TokenBody body) override { body(m_token); }
    void handleUnauthorized(TokenBody body) override { body(std::nullopt); }
    bool isSignedOut() const override { return false; }
    int sessionEpoch() const override { return 0; }
    void accountDeleted(bool, int) override { }

private:
    std::string m_token;
};

} // namespace zorvi
