#pragma once

#include "Auth/AccessTokenSource.h"
#include "Auth/AuthClientPort.h"
#include "Auth/AuthState.h"
#include "Auth/AuthTokens.h"
#include "Auth/TokenStorePort.h"
#include "Support/Clock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// Holds the user's sign-in for the life of the process: the short-lived
// access token and its expiry, renewed with the stored refresh token by at
// most one request at a time while any number of callers wait for it.
// Main thread only. The store and the client must outlive the session.
class AuthSession final : public AccessTokenSource {
public:
    using ChangeHandler = std::function<void(const AuthState&)>;

    // A cached access token is handed out only while more than this remains.
    static constexpr Seconds refreshMargin {60};

    AuthSession(TokenStorePort& store, AuthClientPort& client, Now now = systemNow());
    AuthSession(const AuthSession&) = delete;
    AuthSession& operator=(const AuthSession&) = delete;

    const AuthState& state() const { return m_state; }
    // Called after every change of the state, before any waiter is answered.
    void setOnChange(ChangeHandler onChange) { m_onChange = std::move(onChange); }

    void withAccessToken(TokenBody body) override;
    void handleUnauthorized(TokenBody body) override;
    bool isSignedOut() const override;
    int sessionEpoch() const override { return m_epoch; }
    // The session itself signs out on any report.
    void accountDeleted(bool confirmed, int epoch) override;

    // Installs a completed browser sign-in.
    void signedIn(const AuthTokens& tokens, std::optional<std::string> email);
    void signOut();

private:
    struct CachedAccess {
        std::string token;
        TimePoint expiresAt;
    };

    void refresh(TokenBody body);
    void finishRefresh(const RefreshOutcome& outcome);
    void setState(AuthState state);
    std::vector<TokenBody> takeWaiters();

    TokenStorePort& m_store;
    AuthClientPort& m_client;
    Now m_now;
    std::optional<CachedAccess> m_access;
    std::optional<std::string> m_email;
    std::vector<TokenBody> m_waiters;
    bool m_inFlight {false};
    int m_epoch {0};
    AuthState m_state {AuthSignedOut {}};
    ChangeHandler m_onChange;
    // Renewal completions hold this weakly so that a late answer after the
    // session is gone does nothing.
    std::shared_ptr<AuthSession*> m_self {std::make_shared<AuthSession*>(this)};
};

} // namespace zorvi
