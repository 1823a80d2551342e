#pragma once

#include "Auth/AuthState.h"
#include "Support/Clock.h"
#include "Support/TimerLimits.h"

#include <functional>

namespace zorvi {

// Keeps the running application in step with the sign-in session: every
// change refreshes the account row and the status line; a sign-out clears
// everything of the account; a sign-in after a sign-out connects afresh.
// A renewal of the access token (`refreshing` and back) changes nothing
// else, and a sign-in over another sign-in is the sign-in callback's to
// handle. With the built-in server there is no account: only the rows
// follow. Main thread only.
class SessionFollower {
public:
    struct Reactions {
        // The account row and the status line are read again.
        std::function<void()> refreshRows;
        // Everything that belongs to the account is cleared, the socket closed.
        std::function<void()> signedOut;
        // Signed in after being signed out: the socket connects at once.
        std::function<void()> signedIn;
    };

    // The sign-out of the user waits this long at most for pending history deletions.
    static constexpr Seconds signOutFlushLimit {3.0};

    SessionFollower(const AuthState& initial, bool usesBundledServer, Reactions reactions);

    // The last state other than `refreshing`.
    const AuthState& lastAuthState() const { return m_last; }
    void changed(const AuthState& state);

    // The user's sign-out: `signOut` runs exactly once, when the history's
    // pending deletions are flushed or after `signOutFlushLimit`, whichever comes first.
    static void signOutAfterFlush(
        std::function<void(std::function<void()> flushed)> flush, const After& after, std::function<void()> signOut);

private:
    AuthState m_last;
    bool m_usesBundledServer;
    Reactions m_reactions;
};

} // namespace zorvi
