/*
 * Exercises the state machine behind the setup wizard: which steps a run contains, how it moves
 * between them, and what it saves so that a later launch can resume. A flow takes its starting
 * step from a store, adjusts it to the context (permission step or not, account features known or
 * not), and writes each move back before telling its observer. Most tests seed an in-memory store,
 * build a flow over it, and then compare the current step, the stored step and the number of
 * notifications. The last tests cover the rows of the data step and the store that keeps its
 * values in the preferences.
 */
#include "Onboarding/OnboardingData.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/UserDefaultsOnboardingStore.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryOnboardingStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace zorvi {
namespace {

const AccountFeatures everySwitch {true, true, true};
// The middle flag is on, yet this set offers no row on the data step: the first flag brings
// `cloudStorage` and the third `improve`.
const AccountFeatures noSwitch {false, true, false};

OnboardingContext allSteps()
{
    // The first value says whether the run has a permission step; the second holds the account's
    // features, or `nullopt` while they are unknown.
    return {true, everySwitch};
}

// A flow resumed at a saved step, as after a restart.
struct FlowAt {
    FlowAt(OnboardingStep step, OnboardingContext context = allSteps())
    {
        // The step must be stored before the flow is built, because the constructor is what reads
        // it. This write also counts in `stepWrites`.
        store->setSavedStep(toRawString(step));
        flow = std::make_unique<OnboardingFlow>(store, context, false);
        // Attached after construction, so `changes` counts what the test does and not a step
        // passed over at creation. The callback keeps `this`, so a `FlowAt` must stay where it was
        // built.
        flow->setOnChange([this] {
            ++changes;
            // Observers hear of a step only once it is saved.
            savedWhenTold = store->savedStep();
        });
    }

    std::shared_ptr<InMemoryOnboardingStore> store = std::make_shared<InMemoryOnboardingStore>();
    std::unique_ptr<OnboardingFlow> flow;
    int changes {0};
    std::optional<std::string> savedWhenTold;
};

std::vector<OnboardingStep> walkForward(OnboardingFlow& flow)
{
    // The starting step is included, and since each step is pushed after `next`, the finishing one
    // is too. A flow that is already finished gives a single entry.
    std::vector<OnboardingStep> walked {flow.current()};
    while (!flow.isFinished()) {
        flow.next();
        walked.push_back(flow.current());
    }
    return walked;
}

TEST(OnboardingFlow, CreationReadsTheSavedStepOrSeedsOne)
{
    // `stored` is what the store must hold once the flow exists, which shows that seeding and
    // correcting happen in the constructor, before any move.
    struct Case {
        std::optional<std::string> saved;
        bool priorInstall;
        bool hasPermissionsStep;
        OnboardingStep current;
        bool finishedAtLaunch;
        std::string stored;
    };
    // Names match exactly, including case: "Keys" is as unknown as the empty string, while "keys"
    // resumes.
    const std::vector<Case> cases {
        {std::nullopt, false, true, OnboardingStep::welcome, false, "welcome"},
        {std::nullopt, true, true, OnboardingStep::done, true, "done"},
        // A saved step wins over the prior-install guess.
        {"done", false, true, OnboardingStep::done, true, "done"},
        {"keys", true, true, OnboardingStep::keys, false, "keys"},
        // An unknown value starts over and is overwritten.
        {"Keys", false, true, OnboardingStep::welcome, false, "welcome"},
        {"", false, true, OnboardingStep::welcome, false, "welcome"},
        // A step that no longer applies is passed over at once, and saved.
        {"permissions", false, false, OnboardingStep::micTest, false, "micTest"},
    };
    for (const Case& c : cases) {
        auto store = std::make_shared<InMemoryOnboardingStore>();
        // Without a saved value the store is left untouched, so the first two rows test a store
        // that was never written.
        if (c.saved)
            store->setSavedStep(c.saved);
        const OnboardingFlow flow(store, {c.hasPermissionsStep, std::nullopt}, c.priorInstall);
        EXPECT_EQ(flow.current(), c.current) << c.saved.value_or("(none)");
        EXPECT_EQ(flow.finishedAtLaunch(), c.finishedAtLaunch) << c.saved.value_or("(none)");
        EXPECT_EQ(store->savedStep(), c.stored) << c.saved.value_or("(none)");
    }
}

TEST(OnboardingFlow, ASavedStepThatIsCurrentIsNotWrittenAgain)
{
    auto store = std::make_shared<InMemoryOnboardingStore>();
    store->setSavedStep("keys");
    const OnboardingFlow flow(store, allSteps(), false);
    // The one write is the test's own `setSavedStep`; building the flow added none.
    EXPECT_EQ(store->stepWrites(), 1);
}

TEST(OnboardingFlow, ResumesAfterARestartFromThePreferences)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    auto store = std::make_shared<UserDefaultsOnboardingStore>(defaults);
    OnboardingFlow::begin(*store, false);
    EXPECT_EQ(defaults->string("onboarding.step"), "welcome");
    {
        OnboardingFlow first(store, allSteps(), false);
        // Signing in leads from `welcome` to `permissions`, and the two calls to `next` then pass
        // `micTest` on the way to `keys`.
        first.signedIn();
        first.next();
        first.next();
        EXPECT_EQ(first.current(), OnboardingStep::keys);
    }
    // The next launch builds a new flow over the same preferences.
    const OnboardingFlow second(std::make_shared<UserDefaultsOnboardingStore>(defaults), allSteps(), true);
    // This flow was told of a prior install, which would seed `done` in an empty store; the saved
    // step takes precedence.
    EXPECT_EQ(second.current(), OnboardingStep::keys);
    EXPECT_FALSE(second.finishedAtLaunch());
    EXPECT_EQ(defaults->string("onboarding.step"), "keys");
}

TEST(OnboardingFlow, BeginSeedsOnlyAnEmptyStore)
{
    InMemoryOnboardingStore fresh;
    OnboardingFlow::begin(fresh, true);
    EXPECT_EQ(fresh.savedStep(), "done");
    // A second `begin` with the opposite answer must not turn `done` back into `welcome`, so it
    // can be called on every launch.
    OnboardingFlow::begin(fresh, false);
    EXPECT_EQ(fresh.savedStep(), "done");

    InMemoryOnboardingStore newUser;
    OnboardingFlow::begin(newUser, false);
    EXPECT_EQ(newUser.savedStep(), "welcome");
}

TEST(OnboardingFlow, ForwardVisitsOnlyTheStepsOfThisRun)
{
    FlowAt every(OnboardingStep::welcome);
    EXPECT_EQ(walkForward(*every.flow),
        (std::vector<OnboardingStep> {OnboardingStep::welcome, OnboardingStep::signIn, OnboardingStep::permissions,
            OnboardingStep::micTest, OnboardingStep::keys, OnboardingStep::practicePersonal,
            OnboardingStep::practiceEmail, OnboardingStep::data, OnboardingStep::meetIcon, OnboardingStep::done}));

    // No permission step, and no data step while the account's features are unknown.
    FlowAt fewest(OnboardingStep::welcome, {false, std::nullopt});
    // Eight steps instead of ten: `permissions` and `data` drop out, the rest keep their order.
    EXPECT_EQ(walkForward(*fewest.flow),
        (std::vector<OnboardingStep> {OnboardingStep::welcome, OnboardingStep::signIn, OnboardingStep::micTest,
            OnboardingStep::keys, OnboardingStep::practicePersonal, OnboardingStep::practiceEmail,
            OnboardingStep::meetIcon, OnboardingStep::done}));

    FlowAt none(OnboardingStep::practiceEmail, {true, noSwitch});
    // Known features that offer no switch drop the data step just as unknown ones do.
    none.flow->next();
    EXPECT_EQ(none.flow->current(), OnboardingStep::meetIcon);
}

TEST(OnboardingFlow, EveryStepIsSavedBeforeObserversHear)
{
    FlowAt at(OnboardingStep::keys);
    at.flow->next();
    EXPECT_EQ(at.changes, 1);
    EXPECT_EQ(at.savedWhenTold, "practicePersonal");
    // Nothing moves on `done`: nothing is written and nobody is told.
    FlowAt done(OnboardingStep::done);
    // Taken as a baseline, because the store already counts the write that seeded `done`.
    const int writes = done.store->stepWrites();
    done.flow->next();
    done.flow->skip();
    done.flow->signedIn();
    done.flow->back();
    EXPECT_EQ(done.flow->current(), OnboardingStep::done);
    EXPECT_EQ(done.store->stepWrites(), writes);
    EXPECT_EQ(done.changes, 0);
}

TEST(OnboardingFlow, BackNeverReachesSignIn)
{
    struct Case {
        OnboardingStep from;
        OnboardingContext context;
        // The step that `back` leads to, or `nullopt` where going back is refused and the flow
        // stays on `from`.
        std::optional<OnboardingStep> to;
    };
    // `back` stops at the first step after sign-in, whichever that is in this run, and it steps
    // over a data step that is not offered: from `meetIcon` it goes to `data` or straight to
    // `practiceEmail`.
    const std::vector<Case> cases {
        {OnboardingStep::welcome, allSteps(), std::nullopt},
        {OnboardingStep::signIn, allSteps(), std::nullopt},
        {OnboardingStep::permissions, allSteps(), std::nullopt},
        {OnboardingStep::micTest, allSteps(), OnboardingStep::permissions},
        // Without a permission step the microphone check is the first step after sign-in.
        {OnboardingStep::micTest, {false, everySwitch}, std::nullopt},
        {OnboardingStep::keys, allSteps(), OnboardingStep::micTest},
        {OnboardingStep::data, allSteps(), OnboardingStep::practiceEmail},
        {OnboardingStep::meetIcon, allSteps(), OnboardingStep::data},
        {OnboardingStep::meetIcon, {true, noSwitch}, OnboardingStep::practiceEmail},
        {OnboardingStep::meetIcon, {true, std::nullopt}, OnboardingStep::practiceEmail},
        {OnboardingStep::done, allSteps(), std::nullopt},
    };
    for (const Case& c : cases) {
        FlowAt at(c.from, c.context);
        EXPECT_EQ(at.flow->canGoBack(), c.to.has_value()) << toRaw(c.from);
        at.flow->back();
        EXPECT_EQ(at.flow->current(), c.to.value_or(c.from)) << toRaw(c.from);
        // A refused `back` must be silent as well as still; an accepted one tells the observer
        // once.
        EXPECT_EQ(at.changes, c.to ? 1 : 0) << toRaw(c.from);
    }
}

TEST(OnboardingFlow, SkipLeavesOnlyThePracticesAndAFailedMicrophoneCheck)
{
    FlowAt mic(OnboardingStep::micTest);
    // The plain `skip` has no microphone verdict to go by, so it does nothing on this step.
    // Leaving it takes `skipMicTest` with a state that says the check failed.
    mic.flow->skip();
    for (const MicStepState state : {MicStepState::listening, MicStepState::heard})
        mic.flow->skipMicTest(state);
    EXPECT_EQ(mic.flow->current(), OnboardingStep::micTest);
    mic.flow->skipMicTest(MicStepState::notHeard);
    EXPECT_EQ(mic.flow->current(), OnboardingStep::keys);

    FlowAt noDevice(OnboardingStep::micTest);
    noDevice.flow->skipMicTest(MicStepState::unavailable);
    EXPECT_EQ(noDevice.flow->current(), OnboardingStep::keys);

    // The microphone verdict skips nothing but the microphone check.
    FlowAt keys(OnboardingStep::keys);
    keys.flow->skipMicTest(MicStepState::notHeard);
    keys.flow->skip();
    EXPECT_EQ(keys.flow->current(), OnboardingStep::keys);

    FlowAt practice(OnboardingStep::practicePersonal);
    EXPECT_TRUE(practice.flow->canSkip());
    practice.flow->skip();
    EXPECT_EQ(practice.flow->current(), OnboardingStep::practiceEmail);
    practice.flow->skip();
    EXPECT_EQ(practice.flow->current(), OnboardingStep::data);
    // The second skip has landed on `data`, which has to be answered or passed with `next`.
    EXPECT_FALSE(practice.flow->canSkip());
}

TEST(OnboardingFlow, SkipRuleOfEachStep)
{
    // The static form takes the step and the microphone state as arguments. The state matters for
    // `micTest` alone, where an unknown state counts as not skippable.
    EXPECT_TRUE(OnboardingFlow::canSkip(OnboardingStep::practicePersonal, std::nullopt));
    EXPECT_TRUE(OnboardingFlow::canSkip(OnboardingStep::practiceEmail, MicStepState::heard));
    EXPECT_TRUE(OnboardingFlow::canSkip(OnboardingStep::micTest, MicStepState::notHeard));
    EXPECT_TRUE(OnboardingFlow::canSkip(OnboardingStep::micTest, MicStepState::unavailable));
    EXPECT_FALSE(OnboardingFlow::canSkip(OnboardingStep::micTest, MicStepState::listening));
    EXPECT_FALSE(OnboardingFlow::canSkip(OnboardingStep::micTest, std::nullopt));
    EXPECT_FALSE(OnboardingFlow::canSkip(OnboardingStep::keys, MicStepState::notHeard));
}

TEST(OnboardingFlow, SignInMovesOnlyTheStepsBeforeIt)
{
    FlowAt welcome(OnboardingStep::welcome);
    welcome.flow->startedSignIn();
    EXPECT_EQ(welcome.flow->current(), OnboardingStep::signIn);
    welcome.flow->startedSignIn();
    // The second `startedSignIn` found the flow on `signIn` already, so it neither moved nor
    // notified.
    EXPECT_EQ(welcome.changes, 1);
    welcome.flow->signedIn();
    EXPECT_EQ(welcome.flow->current(), OnboardingStep::permissions);

    // Straight from the welcome screen, over the sign-in step.
    FlowAt direct(OnboardingStep::welcome, {false, std::nullopt});
    direct.flow->signedIn();
    EXPECT_EQ(direct.flow->current(), OnboardingStep::micTest);

    // A sign-in that arrives late, once the user is past that step, must not pull the wizard back
    // or disturb it.
    FlowAt later(OnboardingStep::keys);
    later.flow->signedIn();
    later.flow->startedSignIn();
    EXPECT_EQ(later.flow->current(), OnboardingStep::keys);
    EXPECT_EQ(later.changes, 0);
}

TEST(OnboardingFlow, TheDataStepWaitsForTheAccount)
{
    // Unknown features keep a flow on `data` if it is already there, although a flow walking
    // forward with the same context leaves that step out. Resuming here must not lose the step
    // before the account has answered.
    FlowAt at(OnboardingStep::data, {true, std::nullopt});
    EXPECT_EQ(at.flow->current(), OnboardingStep::data);
    // Still listed while it waits.
    const std::vector<OnboardingStep> listed = at.flow->steps();
    EXPECT_NE(std::find(listed.begin(), listed.end(), OnboardingStep::data), listed.end());

    // The same context again is no change.
    at.flow->setContext({true, std::nullopt});
    EXPECT_EQ(at.changes, 0);

    // Offered cloud storage: the step stays, one change for the context.
    at.flow->setContext({true, AccountFeatures {true, false, false}});
    EXPECT_EQ(at.flow->current(), OnboardingStep::data);
    EXPECT_EQ(at.changes, 1);

    // Offered neither switch: the step is passed, told once for the step and once for the context.
    at.flow->setContext({true, noSwitch});
    EXPECT_EQ(at.flow->current(), OnboardingStep::meetIcon);
    EXPECT_EQ(at.store->savedStep(), "meetIcon");
    // One change came from the previous context; this call adds two, since it replaces the context
    // and moves the step.
    EXPECT_EQ(at.changes, 3);
}

TEST(OnboardingFlow, DroppingThePermissionStepMovesOffIt)
{
    FlowAt at(OnboardingStep::permissions);
    at.flow->setContext({false, everySwitch});
    EXPECT_EQ(at.flow->current(), OnboardingStep::micTest);
    // Both the step and the context changed, and each is told separately.
    EXPECT_EQ(at.changes, 2);
}

TEST(OnboardingFlow, DashesShareOneForBothPractices)
{
    FlowAt personal(OnboardingStep::practicePersonal);
    FlowAt email(OnboardingStep::practiceEmail);
    FlowAt done(OnboardingStep::done);
    FlowAt welcome(OnboardingStep::welcome);
    // The pair is the number of dashes and the position reached. Ten steps give eight dashes
    // because the two practices share one and `done` adds none: `keys` is fifth, both practices
    // sixth, `data` seventh, `meetIcon` eighth. `done` stays on the eighth.
    EXPECT_EQ(personal.flow->dashes(), (OnboardingDashes {8, 6}));
    EXPECT_EQ(email.flow->dashes(), personal.flow->dashes());
    EXPECT_EQ(done.flow->dashes(), (OnboardingDashes {8, 8}));
    EXPECT_EQ(welcome.flow->dashes(), (OnboardingDashes {8, 1}));

    FlowAt fewest(OnboardingStep::meetIcon, {false, std::nullopt});
    // Without `permissions` and `data` two dashes fall away, so `meetIcon` is the sixth of six.
    EXPECT_EQ(fewest.flow->dashes(), (OnboardingDashes {6, 6}));
}

TEST(OnboardingFlow, TheIndicatorHidesUntilItIsIntroduced)
{
    for (const OnboardingStep step : allOnboardingSteps) {
        // The default context contains every step, so no step in this loop is passed over at
        // creation and the flow stands where it was put.
        FlowAt at(step);
        EXPECT_EQ(at.flow->iconSuppressed(), step != OnboardingStep::meetIcon && step != OnboardingStep::done)
            << toRaw(step);
    }
}

TEST(OnboardingFlow, LaunchAtLoginIsTurnedOnOncePerInstallation)
{
    int turnedOn = 0;
    const auto turnOn = [&] { ++turnedOn; };

    FlowAt fresh(OnboardingStep::welcome);
    fresh.flow->turnOnLaunchAtLoginOnce(turnOn);
    fresh.flow->turnOnLaunchAtLoginOnce(turnOn);
    EXPECT_EQ(turnedOn, 1);
    EXPECT_TRUE(fresh.store->loginTurnedOn());

    // Marked before the registration runs, so a failing one is not tried again.
    auto failing = std::make_shared<InMemoryOnboardingStore>();
    OnboardingFlow failingFlow(failing, allSteps(), false);
    // The exception reaches the caller; the flow does not swallow it.
    EXPECT_THROW(failingFlow.turnOnLaunchAtLoginOnce([] { throw std::runtime_error("no autostart folder"); }),
        std::runtime_error);
    EXPECT_TRUE(failing->loginTurnedOn());

    turnedOn = 0;
    FlowAt finished(OnboardingStep::done);
    // A flow that starts finished does not touch launch at login, even though this store carries
    // no mark.
    finished.flow->turnOnLaunchAtLoginOnce(turnOn);
    EXPECT_EQ(turnedOn, 0);

    // Running the setup again starts mid-way and leaves launch at login alone.
    auto replayed = std::make_shared<InMemoryOnboardingStore>();
    replayed->setSavedStep("done");
    // The flag says whether the run has a permission step. It picks where the replay starts:
    // `permissions` with it, `micTest` without.
    OnboardingFlow::replay(*replayed, true);
    EXPECT_EQ(replayed->savedStep(), "permissions");
    OnboardingFlow again(replayed, allSteps(), false);
    EXPECT_FALSE(again.finishedAtLaunch());
    again.turnOnLaunchAtLoginOnce(turnOn);
    EXPECT_EQ(turnedOn, 0);

    OnboardingFlow::replay(*replayed, false);
    EXPECT_EQ(replayed->savedStep(), "micTest");
}

TEST(OnboardingFlow, DataRowsFollowTheOfferedSwitches)
{
    // Unknown features give no rows, the same as features that offer nothing.
    EXPECT_EQ(OnboardingData::rows(std::nullopt), std::vector<OnboardingDataRow> {});
    EXPECT_EQ(OnboardingData::rows(AccountFeatures {false, true, true}),
        std::vector<OnboardingDataRow> {OnboardingDataRow::improve});
    EXPECT_EQ(OnboardingData::rows(everySwitch),
        (std::vector<OnboardingDataRow> {OnboardingDataRow::cloudStorage, OnboardingDataRow::improve}));
}

TEST(UserDefaultsOnboardingStore, KeepsItsTwoValuesUnderTheirKeys)
{
    auto defaults = std::make_shared<InMemoryDefaults>();
    UserDefaultsOnboardingStore store(defaults);
    EXPECT_EQ(store.savedStep(), std::nullopt);
    EXPECT_FALSE(store.loginTurnedOn());

    store.setSavedStep("keys");
    store.setLoginTurnedOn(true);
    EXPECT_EQ(defaults->string("onboarding.step"), "keys");
    EXPECT_EQ(defaults->boolean("onboarding.loginTurnedOn"), true);

    // Clearing the step removes its key from the preferences instead of storing an empty value.
    store.setSavedStep(std::nullopt);
    EXPECT_FALSE(defaults->contains("onboarding.step"));

    // Values of another type read as nothing stored.
    defaults->set("onboarding.step", 3);
    defaults->set("onboarding.loginTurnedOn", "yes");
    EXPECT_EQ(store.savedStep(), std::nullopt);
    EXPECT_FALSE(store.loginTurnedOn());
}

} // namespace
} // namespace zorvi
