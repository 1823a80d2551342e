/*
 * Compares each new auth state with the last settled one to choose the reactions, and lets a
 * sign-out wait a limited time for a flush.
 */
#include "Routing/SessionFollower.h"

#include "Support/RunOnce.h"

#include <memory>

namespace zorvi {

SessionFollower::SessionFollower(const AuthState& initial, bool usesBundledServer, Reactions reactions)
    : m_last(initial)
    , m_usesBundledServer(usesBundledServer)
    , m_reactions(std::move(reactions))
{
    // A session that starts mid-renewal counts as signed in: a refresh token exists.
    if (std::holds_alternative<AuthRefreshing>(m_last))
        m_last = AuthSignedIn {};
}

void SessionFollower::changed(const AuthState& state)
{
    // Copied before the overwrite below. Signed out, refreshing, signed in still calls signedIn,
    // because the refresh in between never replaced the signed-out state.
    const AuthState previous = m_last;
    const bool refreshing = std::holds_alternative<AuthRefreshing>(state);
    if (!refreshing)
        m_last = state;
    if (m_reactions.refreshRows)
        m_reactions.refreshRows();
    if (m_usesBundledServer || refreshing)
        return;
    if (std::holds_alternative<AuthSignedOut>(state)) {
        if (m_reactions.signedOut)
            m_reactions.signedOut();
        return;
    }
    if (std::holds_alternative<AuthSignedOut>(previous) && m_reactions.signedIn)
        m_reactions.signedIn();
}

void SessionFollower::signOutAfterFlush(
    std::function<void(std::function<void()> flushed)> flush, const After& after, std::function<void()> signOut)
{
    // Both callbacks share this one object: a flush done after 1 s signs out then, and the 3 s
    // timer finds it already run.
    auto once = std::make_shared<RunOnce>(std::move(signOut));
    flush([once] { once->run(); });
    after(signOutFlushLimit, [once] { once->run(); });
}

} // namespace zorvi
