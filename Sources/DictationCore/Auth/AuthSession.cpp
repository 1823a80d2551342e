/*
 * Hands out the cached access token while it is fresh; otherwise the caller's body joins a queue
 * and one renewal with the stored refresh token serves them all. The queue is answered by
 * finishRefresh, signedIn or signOut, or at once when no refresh token is stored. Sign-ins and
 * sign-outs raise the epoch, by which a late renewal answer is recognised and dropped. Tokens,
 * flag and queue are settled before the change handler or a body runs, since either may call back
 * into the session.
 */
#include "Auth/AuthSession.h"

namespace zorvi {

AuthSession::AuthSession(TokenStorePort& store, AuthClientPort& client, Now now)
    : m_store(store)
    , m_client(client)
    , m_now(std::move(now))
{
    if (m_store.loadRefreshToken())
        m_state = AuthSignedIn {};
}

void AuthSession::withAccessToken(TokenBody body)
{
    // With the margin of 60 seconds, a token with 61 seconds left is handed out and one with
    // exactly 60 is renewed.
    if (m_access && m_access->expiresAt - m_now() > refreshMargin) {
        body(m_access->token);
        return;
    }
    // A stale token stays cached until the renewal replaces or clears it.
    refresh(std::move(body));
}

void AuthSession::handleUnauthorized(TokenBody body)
{
    // The refused token may still look fresh by its expiry, so without this withAccessToken would
    // go on handing it out.
    m_access.reset();
    refresh(std::move(body));
}

bool AuthSession::isSignedOut() const
{
    return std::holds_alternative<AuthSignedOut>(m_state);
}

void AuthSession::accountDeleted(bool, int)
{
    signOut();
}

void AuthSession::signedIn(const AuthTokens& tokens, std::optional<std::string> email)
{
    ++m_epoch;
    m_store.saveRefreshToken(tokens.refreshToken);
    m_access = CachedAccess {tokens.accessToken, tokens.expiresAt};
    m_email = email;
    // An outstanding renewal of the earlier epoch is dropped when it answers.
    m_inFlight = false;
    auto waiters = takeWaiters();
    setState(AuthSignedIn {std::move(email)});
    for (auto& waiter : waiters)
        waiter(tokens.accessToken);
}

void AuthSession::signOut()
{
    ++m_epoch;
    m_store.clear();
    m_access.reset();
    m_email.reset();
    m_inFlight = false;
    auto waiters = takeWaiters();
    setState(AuthSignedOut {});
    for (auto& waiter : waiters)
        waiter(std::nullopt);
}

void AuthSession::refresh(TokenBody body)
{
    m_waiters.push_back(std::move(body));
    if (m_inFlight)
        return;

    auto refreshToken = m_store.loadRefreshToken();
    if (!refreshToken) {
        auto waiters = takeWaiters();
        if (!isSignedOut()) {
            m_access.reset();
            m_email.reset();
            setState(AuthSignedOut {});
        }
        for (auto& waiter : waiters)
            waiter(std::nullopt);
        return;
    }

    m_inFlight = true;
    // Taken before setState, whose handler may sign in or out; the answer to this request then
    // fails the epoch check.
    const int epoch = m_epoch;
    setState(AuthRefreshing {});
    std::weak_ptr<AuthSession*> self = m_self;
    m_client.refresh(*refreshToken, [self, epoch](RefreshOutcome outcome) {
        auto alive = self.lock();
        if (!alive)
            return;
        AuthSession& session = **alive;
        // A sign-in or sign-out meanwhile has already answered the waiters.
        if (session.m_epoch != epoch)
            return;
        session.finishRefresh(outcome);
    });
}

void AuthSession::finishRefresh(const RefreshOutcome& outcome)
{
    m_inFlight = false;
    if (std::holds_alternative<RefreshRevoked>(outcome)) {
        signOut();
        return;
    }
    std::optional<std::string> token;
    if (const auto* issued = std::get_if<RefreshTokens>(&outcome)) {
        // The provider may rotate the refresh token; an empty one keeps the stored token.
        if (!issued->tokens.refreshToken.empty())
            m_store.saveRefreshToken(issued->tokens.refreshToken);
        m_access = CachedAccess {issued->tokens.accessToken, issued->tokens.expiresAt};
        token = issued->tokens.accessToken;
    } else {
        // Neither tokens nor a revocation: the waiters get nothing, but the stored refresh token
        // and the signed-in state stay, so a later call can try again.
        m_access.reset();
    }
    auto waiters = takeWaiters();
    setState(AuthSignedIn {m_email});
    for (auto& waiter : waiters)
        waiter(token);
}

void AuthSession::setState(AuthState state)
{
    if (state == m_state)
        return;
    m_state = std::move(state);
    if (m_onChange)
        m_onChange(m_state);
}

std::vector<AuthSession::TokenBody> AuthSession::takeWaiters()
{
    // The swap empties m_waiters before any body runs, so a body that asks for a token again joins
    // a new queue instead of changing the one being walked.
    std::vector<TokenBody> waiters;
    waiters.swap(m_waiters);
    return waiters;
}

} // namespace zorvi
