/*
 * Drives a session by hand through sign-in, token renewal, sign-out and account deletion, with a
 * settable clock, an in-memory token store and a client that answers when told to. State changes
 * and token answers go into one shared event list, so the tests can check their order against each
 * other. Much of the file concerns late answers: a renewal that ends after a sign-out, a new
 * sign-in or the end of the session must change nothing. The last test checks how two other token
 * sources, one gated and one fixed, handle the same calls.
 */
#include "Auth/AuthSession.h"
#include "Auth/FixedToken.h"
#include "Auth/GatedTokens.h"
#include "Settings/SignOutGate.h"
#include "StandIns/MemoryTokenStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using testing::ElementsAre;

// A token endpoint whose answers the test gives by hand.
class ScriptedClient final : public AuthClientPort {
public:
    // Nothing is answered here, which holds the session in its refreshing state until the test
    // calls answer.
    void refresh(const std::string& refreshToken, Completion completion) override
    {
        requests.push_back(refreshToken);
        pending.push_back(std::move(completion));
    }

    void answer(RefreshOutcome outcome)
    {
        ASSERT_FALSE(pending.empty());
        // The completion is taken out of the queue before it runs, since running it may start
        // another renewal that adds to the same vector.
        auto completion = std::move(pending.front());
        pending.erase(pending.begin());
        completion(std::move(outcome));
    }

    std::vector<std::string> requests;
    std::vector<Completion> pending;
};

std::string describe(const AuthState& state)
{
    if (const auto* signedIn = std::get_if<AuthSignedIn>(&state))
        return "signedIn(" + signedIn->email.value_or("-") + ")";
    return std::holds_alternative<AuthSignedOut>(state) ? "signedOut" : "refreshing";
}

class AuthSessionTests : public testing::Test {
protected:
    const TimePoint t0 = fromUnixSeconds(1'700'000'000);

    // The token must be stored before the session is built, because the session takes its first
    // state from the store. Passing nullopt does not clear the store. The clock reads the
    // fixture's field on each call, so a test moves time by changing now.
    std::unique_ptr<AuthSession> makeSession(std::optional<std::string> stored)
    {
        if (stored)
            store.saveRefreshToken(*stored);
        auto made = std::make_unique<AuthSession>(store, client, [this] { return now; });
        made->setOnChange([this](const AuthState& state) { events.push_back("state " + describe(state)); });
        return made;
    }

    AccessTokenSource::TokenBody recorder(const std::string& name)
    {
        return
            [this, name](std::optional<std::string> token) { events.push_back(name + " " + token.value_or("<none>")); };
    }

    // The lifetime counts from the test clock at the time of the call, so a later change of now
    // uses it up.
    AuthTokens tokens(const std::string& access, Seconds lifetime, const std::string& refresh = "r2")
    {
        return {access, now + std::chrono::duration_cast<TimePoint::duration>(lifetime), refresh};
    }

    TimePoint now = t0;
    MemoryTokenStore store;
    ScriptedClient client;
    std::vector<std::string> events;
};

TEST_F(AuthSessionTests, StartsFromWhatTheStoreHolds)
{
    auto withToken = makeSession("r1");
    EXPECT_EQ(withToken->state(), AuthState {AuthSignedIn {}});
    EXPECT_FALSE(withToken->isSignedOut());

    store.clear();
    auto withoutToken = makeSession(std::nullopt);
    EXPECT_TRUE(withoutToken->isSignedOut());
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthSessionTests, ACachedTokenIsUsedOnlyWhileMoreThanSixtySecondsRemain)
{
    auto session = makeSession(std::nullopt);
    session->signedIn(tokens("a1", Seconds(61)), "user@example.com");
    events.clear();

    session->withAccessToken(recorder("fresh"));
    EXPECT_THAT(events, ElementsAre("fresh a1"));
    EXPECT_TRUE(client.requests.empty());

    // Starts at 61 seconds left; one second later exactly 60 remain, which is no longer more than
    // sixty, so a renewal starts and "edge" has to wait.
    now += std::chrono::seconds(1);
    session->withAccessToken(recorder("edge"));
    EXPECT_THAT(client.requests, ElementsAre("r2"));
    EXPECT_EQ(session->state(), AuthState {AuthRefreshing {}});
}

TEST_F(AuthSessionTests, OneRenewalAnswersEveryWaiterInOrderAfterTheStateChange)
{
    auto session = makeSession("r1");
    session->withAccessToken(recorder("first"));
    session->withAccessToken(recorder("second"));
    // A rejected token reported during a renewal joins the waiters instead of sending a second
    // request.
    session->handleUnauthorized(recorder("third"));
    EXPECT_THAT(client.requests, ElementsAre("r1"));

    client.answer(RefreshTokens {tokens("a2", Seconds(3600), "r2")});
    // The state changes before the waiters are answered, so a waiter that looks at the session
    // sees it signed in. The email shows as "-" because a session started from a stored token
    // alone does not know it.
    EXPECT_THAT(events, ElementsAre("state refreshing", "state signedIn(-)", "first a2", "second a2", "third a2"));
    EXPECT_EQ(store.loadRefreshToken(), "r2");

    events.clear();
    session->withAccessToken(recorder("cached"));
    EXPECT_THAT(events, ElementsAre("cached a2"));
    EXPECT_EQ(client.requests.size(), 1U);
}

TEST_F(AuthSessionTests, ARenewalAnswerAfterASignOutIsDropped)
{
    auto session = makeSession("r1");
    session->withAccessToken(recorder("waiting"));
    session->signOut();
    // Signing out answers the waiter at once with no token; it does not leave it hanging until the
    // renewal ends.
    EXPECT_THAT(events, ElementsAre("state refreshing", "state signedOut", "waiting <none>"));
    EXPECT_EQ(session->sessionEpoch(), 1);

    events.clear();
    // The answer holds usable tokens; accepting it would undo the sign-out and put "r-late" in the
    // store.
    client.answer(RefreshTokens {tokens("late", Seconds(3600), "r-late")});
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(session->isSignedOut());
    EXPECT_EQ(store.loadRefreshToken(), std::nullopt);
}

TEST_F(AuthSessionTests, ARenewalAnswerAfterASignInIsDropped)
{
    auto session = makeSession("r1");
    session->withAccessToken(recorder("waiting"));
    session->signedIn(tokens("fresh", Seconds(3600), "r-new"), "user@example.com");
    EXPECT_THAT(events, ElementsAre("state refreshing", "state signedIn(user@example.com)", "waiting fresh"));

    events.clear();
    // The revocation concerns "r1", which the sign-in has replaced, so it must not end the new
    // session or delete "r-new".
    client.answer(RefreshRevoked {});
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(store.loadRefreshToken(), "r-new");
    session->withAccessToken(recorder("next"));
    EXPECT_THAT(events, ElementsAre("next fresh"));
}

TEST_F(AuthSessionTests, UnavailableKeepsTheSignInAndTheNextRequestTriesAgain)
{
    auto session = makeSession(std::nullopt);
    // 30 seconds is below the sixty-second margin, so the token is not handed out although it has
    // not expired.
    session->signedIn(tokens("a1", Seconds(30)), "user@example.com");
    session->withAccessToken(recorder("w"));
    client.answer(RefreshUnavailable {});

    EXPECT_EQ(session->state(), AuthState {AuthSignedIn {"user@example.com"}});
    EXPECT_EQ(events.back(), "w <none>");
    EXPECT_EQ(store.loadRefreshToken(), "r2");
    // The single step comes from signedIn; a failed renewal adds none.
    EXPECT_EQ(session->sessionEpoch(), 1);

    session->withAccessToken(recorder("again"));
    EXPECT_EQ(client.requests.size(), 2U);
}

TEST_F(AuthSessionTests, RevokedSignsOut)
{
    auto session = makeSession("r1");
    session->withAccessToken(recorder("w"));
    client.answer(RefreshRevoked {});
    EXPECT_THAT(events, ElementsAre("state refreshing", "state signedOut", "w <none>"));
    // A revocation acts like a sign-out: the epoch goes up and the stored token is removed.
    EXPECT_EQ(session->sessionEpoch(), 1);
    EXPECT_EQ(store.loadRefreshToken(), std::nullopt);
}

TEST_F(AuthSessionTests, ARenewalKeepsTheEmailAndAnEmptyRefreshTokenKeepsTheStoredOne)
{
    auto session = makeSession(std::nullopt);
    session->signedIn(tokens("a1", Seconds(10), "r1"), "user@example.com");
    session->withAccessToken(recorder("w"));
    // The empty refresh token means the server sent no new one. Saving it as it stands would lose
    // "r1" and with it the next renewal.
    client.answer(RefreshTokens {tokens("a2", Seconds(3600), "")});

    EXPECT_EQ(events.back(), "w a2");
    EXPECT_EQ(session->state(), AuthState {AuthSignedIn {"user@example.com"}});
    EXPECT_EQ(store.loadRefreshToken(), "r1");
}

TEST_F(AuthSessionTests, NoStoredTokenSignsOutWithoutTouchingTheStoreOrTheEpoch)
{
    auto session = makeSession("r1");
    // The store is emptied behind the session's back, which it notices when it needs a refresh
    // token.
    store.clear();
    session->withAccessToken(recorder("w"));
    EXPECT_THAT(events, ElementsAre("state signedOut", "w <none>"));
    EXPECT_TRUE(client.requests.empty());
    EXPECT_EQ(session->sessionEpoch(), 0);

    // Signed out already: the waiter is answered and nothing else changes.
    events.clear();
    session->withAccessToken(recorder("again"));
    EXPECT_THAT(events, ElementsAre("again <none>"));
}

TEST_F(AuthSessionTests, SignOutWhenSignedOutStillBumpsTheEpochAndClearsTheStore)
{
    auto session = makeSession(std::nullopt);
    // The session does not know of this token, yet signing out must remove it.
    store.saveRefreshToken("stray");
    session->signOut();
    EXPECT_EQ(session->sessionEpoch(), 1);
    EXPECT_EQ(store.loadRefreshToken(), std::nullopt);
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthSessionTests, AnAnswerAfterTheSessionIsGoneDoesNothing)
{
    auto session = makeSession("r1");
    session->withAccessToken(recorder("w"));
    // The client still holds the completion, which must cope with a session that no longer exists.
    // Events are cleared afterwards, so whatever the destruction itself reports is not checked
    // here.
    session.reset();
    events.clear();
    client.answer(RefreshTokens {tokens("late", Seconds(3600))});
    EXPECT_TRUE(events.empty());
}

TEST_F(AuthSessionTests, TokenSourcesRouteAccountDeletion)
{
    auto session = makeSession("r1");
    // Each sign-in raises the epoch, even with the same token, and three of them give a value that
    // cannot be mistaken for the initial 0.
    session->signedIn(tokens("a1", Seconds(3600)), std::nullopt);
    session->signedIn(tokens("a1", Seconds(3600)), std::nullopt);
    session->signedIn(tokens("a1", Seconds(3600)), std::nullopt);
    ASSERT_EQ(session->sessionEpoch(), 3);

    std::vector<int> finishedEpochs;
    // The third function merely records the epoch it is given, so a deletion that goes through the
    // gate leaves the session signed in.
    auto gate = std::make_shared<SignOutGate>([&] { session->signOut(); }, [&] { return session->sessionEpoch(); },
        [&](int epoch, std::function<void(bool)>) { finishedEpochs.push_back(epoch); }, [] {});
    GatedTokens gated(*session, gate);
    EXPECT_EQ(gated.sessionEpoch(), 3);
    gated.accountDeleted(true, 3);
    EXPECT_THAT(finishedEpochs, ElementsAre(3));
    EXPECT_FALSE(gated.isSignedOut());

    // Called on the session directly, the deletion signs out, even though 99 does not match the
    // current epoch of 3.
    session->accountDeleted(false, 99);
    EXPECT_TRUE(gated.isSignedOut());

    FixedToken fixed("shared");
    std::vector<std::optional<std::string>> answers;
    fixed.withAccessToken([&](auto token) { answers.push_back(token); });
    fixed.handleUnauthorized([&](auto token) { answers.push_back(token); });
    fixed.accountDeleted(true, 0);
    // A fixed token cannot be renewed, so a rejection is answered with none instead of the same
    // token again.
    EXPECT_THAT(answers, ElementsAre(std::optional<std::string>("shared"), std::nullopt));
    EXPECT_EQ(fixed.sessionEpoch(), 0);
    EXPECT_FALSE(fixed.isSignedOut());
}

} // namespace
} // namespace zorvi
