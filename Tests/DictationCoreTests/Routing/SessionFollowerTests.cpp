/*
 * Checks how changes of the sign-in state reach the rest of the app: which reactions the follower
 * calls, when a user's sign-out really happens, and what the app menu and the status line show.
 * The follower refreshes the rows on each change and then resets or connects if the session truly
 * ended or began. A token renewal counts as neither, so it has to remember the last settled state
 * across it. Sign-out is a race between a flush and a timer, which the tests run by hand by
 * keeping the callbacks.
 */
#include "Routing/SessionFollower.h"

#include "Routing/AppMenuAccount.h"
#include "Routing/StatusLine.h"

#include <gmock/gmock.h>

namespace zorvi {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A follower whose reactions are written down in order.
struct Recorded {
    // The reactions capture this, so a Recorded must stay where it was built; a copy or move would
    // leave them writing to the old object.
    explicit Recorded(const AuthState& initial, bool bundled = false)
        : follower(initial, bundled,
            SessionFollower::Reactions {
                .refreshRows = [this] { calls.emplace_back("rows"); },
                .signedOut = [this] { calls.emplace_back("reset"); },
                .signedIn = [this] { calls.emplace_back("connect"); },
            })
    { }
    // Declared before follower so that it exists before the reactions that write to it and
    // outlives them.
    std::vector<std::string> calls;
    SessionFollower follower;
};

const AuthState signedIn {AuthSignedIn {}};
const AuthState refreshing {AuthRefreshing {}};
const AuthState signedOut {AuthSignedOut {}};

TEST(SessionFollowerTests, ARenewalOfTheTokenNeitherReconnectsNorResets)
{
    Recorded recorded(signedIn);
    recorded.follower.changed(refreshing);
    recorded.follower.changed(AuthSignedIn {"sara@example.com"});
    EXPECT_THAT(recorded.calls, ElementsAre("rows", "rows"));
    EXPECT_EQ(recorded.follower.lastAuthState(), AuthState(AuthSignedIn {"sara@example.com"}));
}

TEST(SessionFollowerTests, SigningOutResetsAndTheNextSignInConnects)
{
    Recorded recorded(signedIn);
    recorded.follower.changed(signedOut);
    // A renewal that ends in a sign-out (a revoked token) is a sign-out too.
    recorded.follower.changed(refreshing);
    // The renewal in between does not hide the sign-out before it, so this still counts as a new
    // sign-in and connects.
    recorded.follower.changed(signedIn);
    // Another account signing in over this one is the callback's work, not a reconnect here.
    recorded.follower.changed(AuthSignedIn {"omar@example.com"});
    // By change: the sign-out gives rows and reset, the renewal rows, the sign-in rows and
    // connect, the other account rows alone. The rows come first each time.
    EXPECT_THAT(recorded.calls, ElementsAre("rows", "reset", "rows", "rows", "connect", "rows"));
}

TEST(SessionFollowerTests, ARenewalThatFailsIntoASignOutResets)
{
    Recorded recorded(signedIn);
    recorded.follower.changed(refreshing);
    recorded.follower.changed(signedOut);
    // The reset waits for the renewal to fail; the renewal alone refreshed just the rows.
    EXPECT_THAT(recorded.calls, ElementsAre("rows", "rows", "reset"));
    EXPECT_EQ(recorded.follower.lastAuthState(), signedOut);
}

TEST(SessionFollowerTests, WithTheBuiltInServerOnlyTheRowsFollow)
{
    // With true for the built-in server, neither signing in nor signing out connects or resets.
    Recorded recorded(signedOut, true);
    recorded.follower.changed(signedIn);
    recorded.follower.changed(signedOut);
    EXPECT_THAT(recorded.calls, ElementsAre("rows", "rows"));
}

// Keeps a requested timer instead of waiting for it, so a test can check the delay and fire the
// work whenever it likes.
struct Delayed {
    Seconds delay;
    std::function<void()> work;
};

TEST(SessionFollowerTests, TheUserSignOutHappensOnceOnTheFlushOrAfterThreeSeconds)
{
    // Flushed first: the timer later finds nothing to do.
    {
        int signOuts = 0;
        std::function<void()> flushed;
        std::vector<Delayed> timers;
        SessionFollower::signOutAfterFlush([&](std::function<void()> done) { flushed = std::move(done); },
            [&](Seconds delay, std::function<void()> work) {
                timers.push_back({delay, std::move(work)});
            },
            [&] { ++signOuts; });
        EXPECT_EQ(signOuts, 0);
        // The timer is armed while the flush is still pending, so a flush that hangs cannot hold
        // back the sign-out beyond three seconds.
        ASSERT_EQ(timers.size(), 1u);
        EXPECT_EQ(timers[0].delay, Seconds(3.0));
        flushed();
        EXPECT_EQ(signOuts, 1);
        timers[0].work();
        // The timer and a repeated flush callback both come after the sign-out, and the count must
        // stay at 1.
        flushed();
        EXPECT_EQ(signOuts, 1);
    }
    // A flush that never finishes: the timer signs out, the late flush does nothing.
    {
        int signOuts = 0;
        std::function<void()> flushed;
        std::vector<Delayed> timers;
        SessionFollower::signOutAfterFlush([&](std::function<void()> done) { flushed = std::move(done); },
            [&](Seconds delay, std::function<void()> work) {
                timers.push_back({delay, std::move(work)});
            },
            [&] { ++signOuts; });
        timers[0].work();
        EXPECT_EQ(signOuts, 1);
        flushed();
        EXPECT_EQ(signOuts, 1);
    }
    // Nothing to flush: signed out at once, and only once.
    {
        int signOuts = 0;
        std::vector<Delayed> timers;
        SessionFollower::signOutAfterFlush([](std::function<void()> done) { done(); },
            [&](Seconds delay, std::function<void()> work) {
                timers.push_back({delay, std::move(work)});
            },
            [&] { ++signOuts; });
        // Here done runs inside signOutAfterFlush itself, so the sign-out has happened by the time
        // the call returns. A timer is still handed over and must do nothing when it fires.
        EXPECT_EQ(signOuts, 1);
        timers[0].work();
        EXPECT_EQ(signOuts, 1);
    }
}

TEST(AppMenuAccountTests, FollowsTheSessionExceptDuringARenewal)
{
    const AppMenuAccount in {AppMenuAccount::SignedIn {"sara@example.com"}};
    EXPECT_EQ(AppMenuAccount::of(false, AuthSignedIn {"sara@example.com"}, {}), in);
    EXPECT_EQ(AppMenuAccount::of(false, signedOut, in), AppMenuAccount {AppMenuAccount::SignedOut {}});
    // A renewal keeps the previous account passed as the last argument, so the menu does not
    // flicker to signed out; the settled states above ignore that argument.
    EXPECT_EQ(AppMenuAccount::of(false, refreshing, in), in);
    // The built-in server needs no account, whatever the session says.
    for (const AuthState& state : {signedIn, signedOut, refreshing})
        EXPECT_EQ(AppMenuAccount::of(true, state, in), AppMenuAccount {AppMenuAccount::NotNeeded {}});
}

TEST(StatusLineTests, TellsWhatKeepsDictationFromWorking)
{
    // Inputs a row does not name keep their defaults, so each row spells out what matters to it.
    struct Case {
        StatusLine::Inputs inputs;
        StatusLine expected;
    };
    const std::string hint = "Hold Right Alt to dictate";
    // The rows show the precedence: an inactive hotkey is reported even when sign-in is needed
    // too, and a needed sign-in comes before a socket that is not ready. The flag is true while
    // something keeps dictation from working.
    for (const auto& [inputs, expected] : {
             Case {{.tapActive = false, .needsSignIn = true, .socketReady = true},
                 {"Hotkey not active — allow keyboard access & Accessibility", true}},
             Case {{.tapActive = true, .needsSignIn = true, .socketReady = false},
                 {"Signed out — sign in to start dictating", true}},
             Case {{.tapActive = true, .socketReady = false}, {"Starting up…", true}},
             Case {{.tapActive = true, .socketReady = false, .lang = Lang::ar}, {"جارٍ التشغيل…", true}},
             Case {{.tapActive = true, .socketReady = true}, {"Ready", false}},
             Case {{.tapActive = true, .socketReady = true, .holdHint = hint}, {"Ready — " + hint, false}},
         })
        EXPECT_EQ(StatusLine::of(inputs), expected) << expected.text;
}

} // namespace
} // namespace zorvi
