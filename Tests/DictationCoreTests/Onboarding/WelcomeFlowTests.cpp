/*
 * Drives the WelcomeFlow state machine with events and checks the step it lands on and the effects
 * it returns for its caller to carry out. Choosing a method starts a numbered connection check, a
 * good answer opens the sign-in page and waits, and a completed sign-in shows the account until
 * Continue closes the window. The helpers at the top build events and effects, and
 * welcomeReached() brings a flow to a given step for the table test and several others. The
 * remaining tests cover sequences a single table row cannot show, and the end of the file checks
 * the method lists and the launch rule.
 */
#include "Onboarding/SignInMethod.h"
#include "Onboarding/WelcomeFlow.h"
#include "Onboarding/WelcomeWindowRule.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using WelcomeEffects = std::vector<WelcomeEffect>;

WelcomeEvent chosen(SignInMethod method)
{
    return {WelcomeEvent::Choose {method}};
}
// The id must equal the flow's checkId, and the flow must be on a step that awaits an answer, or
// the event is ignored.
WelcomeEvent checked(int id, bool reachable)
{
    return {WelcomeEvent::ConnectionChecked {id, reachable}};
}
// An empty optional stands for a sign-in whose email is not known; the flow still counts it as
// signed in.
WelcomeEvent signedInAs(std::optional<std::string> email)
{
    return {WelcomeEvent::SignedIn {std::move(email)}};
}
const WelcomeEvent retryEvent {WelcomeEvent::Retry {}};
const WelcomeEvent reopenEvent {WelcomeEvent::Reopen {}};
const WelcomeEvent cancelEvent {WelcomeEvent::Cancel {}};
const WelcomeEvent expiredEvent {WelcomeEvent::SignInExpired {}};
const WelcomeEvent failedEvent {WelcomeEvent::SignInFailed {}};
const WelcomeEvent continueEvent {WelcomeEvent::Continue {}};

WelcomeEffect checkEffect(int id)
{
    return {WelcomeEffect::CheckConnection {id}};
}
WelcomeEffect stopCheckEffect(int id)
{
    return {WelcomeEffect::StopConnectionCheck {id}};
}
const WelcomeEffect openPageEffect {WelcomeEffect::OpenNewSignInPage {}};
const WelcomeEffect reopenPageEffect {WelcomeEffect::ReopenSignInPage {}};
const WelcomeEffect cancelSignInEffect {WelcomeEffect::CancelSignIn {}};
const WelcomeEffect closeEffect {WelcomeEffect::Close {}};

// A flow taken through a google sign-in to the step under test, with `checkId` 1.
WelcomeFlow welcomeReached(const WelcomeStep& step)
{
    WelcomeFlow flow;
    flow.handle(chosen(SignInMethod::google));
    // A loading step matches no branch here, since the choice above has already reached it.
    if (step == WelcomeStep::welcome()) {
        // Going back by a failure leaves checkId at 1, where a fresh flow would not yet have
        // started a check.
        flow.handle(failedEvent);
    } else if (step == WelcomeStep::waiting()) {
        flow.handle(checked(1, true));
    } else if (const auto* offline = std::get_if<WelcomeStep::Offline>(&step.value)) {
        flow.handle(checked(1, false));
        if (offline->checking) {
            // The retryEvent's check takes the id 1 again, so that every step starts alike.
            flow.checkId = 0;
            flow.handle(retryEvent);
        }
    } else if (const auto* done = std::get_if<WelcomeStep::SignedIn>(&step.value)) {
        // The sign-in arrives while check 1 still runs, so the flow also returns a stop effect,
        // which is dropped here.
        flow.handle(signedInAs(done->email));
    }
    // Catches a step this helper cannot build: loading with the email method, for example, would
    // fail because the flow always starts with google.
    EXPECT_EQ(flow.step, step);
    EXPECT_EQ(flow.checkId, 1);
    return flow;
}

TEST(WelcomeFlow, EveryStepAndEventGivesTheStepAndEffectsOfTheTable)
{
    const WelcomeStep welcome = WelcomeStep::welcome();
    const WelcomeStep loading = WelcomeStep::loading(SignInMethod::google);
    const WelcomeStep offline = WelcomeStep::offline(false);
    const WelcomeStep checking = WelcomeStep::offline(true);
    const WelcomeStep waiting = WelcomeStep::waiting();
    const WelcomeStep done = WelcomeStep::signedIn("ada@example.com");
    struct Case {
        WelcomeStep from;
        WelcomeEvent event;
        WelcomeStep to;
        WelcomeEffects effects;
    };
    // Each flow starts with checkId 1, so a new check is number 2 and only an answer numbered 1 is
    // current. Loading with checked(1, true) moves to waiting and opens the page, while checked(0,
    // true) changes nothing. The same good answer after a retry leads back to welcome without
    // opening a page, because the user has to choose a method again. Choosing a method during a
    // retry replaces the running check without a stop effect. Rows with an unchanged step and no
    // effects are events which that step ignores.
    const std::vector<Case> cases {
        {welcome, chosen(SignInMethod::email), WelcomeStep::loading(SignInMethod::email), {checkEffect(2)}},
        {offline, chosen(SignInMethod::apple), WelcomeStep::loading(SignInMethod::apple), {checkEffect(2)}},
        {checking, chosen(SignInMethod::apple), WelcomeStep::loading(SignInMethod::apple), {checkEffect(2)}},
        {loading, chosen(SignInMethod::email), loading, {}},
        {waiting, chosen(SignInMethod::email), waiting, {}},
        {done, chosen(SignInMethod::email), done, {}},

        {loading, checked(1, true), waiting, {openPageEffect}},
        {loading, checked(1, false), offline, {}},
        {checking, checked(1, true), welcome, {}},
        {checking, checked(1, false), offline, {}},
        {loading, checked(0, true), loading, {}},
        {checking, checked(2, true), checking, {}},
        {welcome, checked(1, true), welcome, {}},
        {offline, checked(1, true), offline, {}},
        {waiting, checked(1, true), waiting, {}},

        {welcome, signedInAs({}), WelcomeStep::signedIn({}), {}},
        {offline, signedInAs("b@example.com"), WelcomeStep::signedIn("b@example.com"), {}},
        {waiting, signedInAs("b@example.com"), WelcomeStep::signedIn("b@example.com"), {}},
        {done, signedInAs({}), WelcomeStep::signedIn({}), {}},

        {offline, retryEvent, checking, {checkEffect(2)}},
        {checking, retryEvent, checking, {}},
        {welcome, retryEvent, welcome, {}},
        {loading, retryEvent, loading, {}},

        {waiting, reopenEvent, waiting, {reopenPageEffect}},
        {welcome, reopenEvent, welcome, {}},
        {waiting, cancelEvent, welcome, {cancelSignInEffect}},
        {loading, cancelEvent, loading, {}},
        {done, cancelEvent, done, {}},
        {waiting, expiredEvent, welcome, {}},
        {loading, expiredEvent, loading, {}},

        {loading, failedEvent, welcome, {}},
        {waiting, failedEvent, welcome, {}},
        {checking, failedEvent, offline, {}},
        {offline, failedEvent, offline, {}},
        {done, failedEvent, done, {}},

        {done, continueEvent, done, {closeEffect}},
        {WelcomeStep::signedIn({}), continueEvent, WelcomeStep::signedIn({}), {closeEffect}},
        {welcome, continueEvent, welcome, {}},
        {waiting, continueEvent, waiting, {}},
    };
    // The index is printed on failure because the rows have no names; it counts from 0.
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const Case& c = cases[index];
        // Each row gets its own flow, so no step or checkId carries over from the row before.
        WelcomeFlow flow = welcomeReached(c.from);
        EXPECT_EQ(flow.handle(c.event), c.effects) << "case " << index;
        EXPECT_EQ(flow.step, c.to) << "case " << index;
    }
}

TEST(WelcomeFlow, OnlyTheAnswerToTheLatestCheckCounts)
{
    WelcomeFlow flow;
    EXPECT_EQ(flow.handle(chosen(SignInMethod::google)), WelcomeEffects {checkEffect(1)});
    EXPECT_EQ(flow.step, WelcomeStep::loading(SignInMethod::google));
    EXPECT_EQ(flow.handle(checked(1, false)), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::offline(false));

    // Choosing again from the offline step takes the next id, which makes the answer to check 1
    // stale even though the flow is loading once more.
    EXPECT_EQ(flow.handle(chosen(SignInMethod::email)), WelcomeEffects {checkEffect(2)});
    // The first check's late answer is dropped.
    EXPECT_EQ(flow.handle(checked(1, true)), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::loading(SignInMethod::email));
    EXPECT_EQ(flow.handle(checked(2, true)), WelcomeEffects {openPageEffect});
    EXPECT_EQ(flow.step, WelcomeStep::waiting());
    EXPECT_EQ(flow.checkId, 2);
}

TEST(WelcomeFlow, ARetryWhileCheckingStartsNoSecondCheck)
{
    WelcomeFlow flow;
    flow.handle(chosen(SignInMethod::google));
    flow.handle(checked(1, false));
    EXPECT_EQ(flow.handle(retryEvent), WelcomeEffects {checkEffect(2)});
    // The first retry is still being checked, so a second press gives no effect and the id stays
    // at 2.
    EXPECT_EQ(flow.handle(retryEvent), WelcomeEffects {});
    EXPECT_EQ(flow.checkId, 2);
}

TEST(WelcomeFlow, AResetWhileWaitingLeavesTheBrowserSignInPending)
{
    // The window closed with the provider's page still open: finishing there
    // still signs the user in, so nothing is cancelled.
    WelcomeFlow flow = welcomeReached(WelcomeStep::waiting());
    EXPECT_EQ(flow.reset(), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::welcome());
    // A reset does not rewind the counter; going back to 0 would let a later check reuse id 1 and
    // accept an old answer.
    EXPECT_EQ(flow.checkId, 1);
    // A sign-in completed in the browser afterwards is still shown.
    EXPECT_EQ(flow.handle(signedInAs("sara@example.com")), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::signedIn("sara@example.com"));
}

TEST(WelcomeFlow, AResetStopsARunningCheckAndItsAnswerStaysStale)
{
    WelcomeFlow flow;
    flow.handle(chosen(SignInMethod::email));
    // Unlike a reset while waiting, one while loading has a check to end, and the effect carries
    // its id so that the caller can stop the right one.
    EXPECT_EQ(flow.reset(), WelcomeEffects {stopCheckEffect(1)});
    EXPECT_EQ(flow.step, WelcomeStep::welcome());
    // The id is that of the stopped check, but the welcome step takes no connection answers, so
    // the flow does not jump to waiting.
    EXPECT_EQ(flow.handle(checked(1, true)), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::welcome());

    WelcomeFlow retrying = welcomeReached(WelcomeStep::offline(false));
    retrying.handle(retryEvent);
    // Check 1 was answered before the retry, so the running check, and the one to stop, is number
    // 2.
    EXPECT_EQ(retrying.reset(), WelcomeEffects {stopCheckEffect(2)});

    // Nothing runs on the other steps.
    for (const WelcomeStep& step : {WelcomeStep::welcome(), WelcomeStep::offline(false), WelcomeStep::signedIn({})}) {
        // The offline flow has had its answer to check 1 already, which leaves nothing to stop.
        WelcomeFlow idle = welcomeReached(step);
        EXPECT_EQ(idle.reset(), WelcomeEffects {});
        EXPECT_EQ(idle.step, WelcomeStep::welcome());
    }
}

TEST(WelcomeFlow, ASignInThatCompletesStopsTheConnectionCheck)
{
    WelcomeFlow flow;
    flow.handle(chosen(SignInMethod::google));
    // A sign-in can complete before the connection check answers; the flow accepts it from loading
    // and ends the check that is no longer needed.
    EXPECT_EQ(flow.handle(signedInAs("ada@example.com")), WelcomeEffects {stopCheckEffect(1)});
    EXPECT_EQ(flow.step, WelcomeStep::signedIn("ada@example.com"));
    // The check's answer, should one still come, changes nothing.
    EXPECT_EQ(flow.handle(checked(1, true)), WelcomeEffects {});
    EXPECT_EQ(flow.step, WelcomeStep::signedIn("ada@example.com"));

    WelcomeFlow retrying = welcomeReached(WelcomeStep::offline(false));
    retrying.handle(retryEvent);
    // The same holds for a check started by a retry, and for a sign-in without an email.
    EXPECT_EQ(retrying.handle(signedInAs({})), WelcomeEffects {stopCheckEffect(2)});
}

TEST(WelcomeFlow, SignInMethodsOfEachEnvironment)
{
    EXPECT_EQ(signInMethods(ApiEnvironment::production), std::vector<SignInMethod> {SignInMethod::email});
    // Vectors compare element by element, so the order of the methods is checked along with their
    // presence.
    const std::vector<SignInMethod> all {SignInMethod::google, SignInMethod::apple, SignInMethod::email};
    EXPECT_EQ(signInMethods(ApiEnvironment::staging), all);
    EXPECT_EQ(signInMethods(ApiEnvironment::local), all);
    EXPECT_EQ(std::vector<SignInMethod>(allSignInMethods.begin(), allSignInMethods.end()), all);
}

TEST(WelcomeWindowRule, OnlyASignedOutUserOfTheServiceSeesItAtLaunch)
{
    // Both conditions must hold: a first argument of true hides the window even from a signed-out
    // user, and a session that is still refreshing does not count as signed out.
    EXPECT_TRUE(WelcomeWindowRule::showsAtLaunch(false, AuthSignedOut {}));
    EXPECT_FALSE(WelcomeWindowRule::showsAtLaunch(true, AuthSignedOut {}));
    EXPECT_FALSE(WelcomeWindowRule::showsAtLaunch(false, AuthRefreshing {}));
    EXPECT_FALSE(WelcomeWindowRule::showsAtLaunch(false, AuthSignedIn {std::nullopt}));
}

} // namespace
} // namespace zorvi
