/*
 * Tests the rule that decides whether the wizard needs its permission step, and how that answer
 * steers the flow. Typing, hearing keys and a readable accessibility bus are all required, while
 * the microphone is not. The result goes into the flow's context, so a desktop that already allows
 * everything takes the user from sign-in straight to the microphone check.
 */
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Twins/InMemoryOnboardingStore.h"
#include "Twins/InMemoryPermissions.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(OnboardingPermissions, TheStepWaitsForTheAccessibilityBusAndTheKeyTap)
{
    struct Case {
        std::set<Permission> granted;
        bool busOn;
        bool canContinue;
    };
    // The fifth row passes without a microphone, and the last fails with all three permissions
    // because the bus is off.
    const std::vector<Case> cases {
        {{}, true, false},
        {{Permission::microphone}, true, false},
        {{Permission::microphone, Permission::accessibility}, true, false},
        {{Permission::microphone, Permission::inputMonitoring}, true, false},
        {{Permission::accessibility, Permission::inputMonitoring}, true, true},
        {{Permission::microphone, Permission::accessibility, Permission::inputMonitoring}, true, true},
        // Keys can be typed, but the field at the cursor cannot be read.
        {{Permission::microphone, Permission::accessibility, Permission::inputMonitoring}, false, false},
    };
    for (const Case& c : cases) {
        InMemoryPermissions probe;
        probe.grantedNow = c.granted;
        probe.readable = c.busOn;
        EXPECT_EQ(OnboardingPermissions::canContinue(probe), c.canContinue) << c.granted.size();
        // The step exists exactly when the user could not yet continue past it, so the two answers
        // must stay opposites.
        EXPECT_EQ(OnboardingPermissions::hasPermissionsStep(probe), !c.canContinue) << c.granted.size();
    }
}

TEST(OnboardingPermissions, ADesktopThatAllowsEverythingPassesTheStep)
{
    InMemoryPermissions probe;
    probe.grantedNow = {Permission::accessibility, Permission::inputMonitoring};
    probe.readable = true;
    auto store = std::make_shared<InMemoryOnboardingStore>();
    OnboardingFlow::begin(*store, false);
    OnboardingFlow flow(store, {OnboardingPermissions::hasPermissionsStep(probe), std::nullopt}, false);
    flow.signedIn();
    EXPECT_EQ(flow.current(), OnboardingStep::micTest);

    // Stopped on the step in an earlier run, then the accessibility bus was
    // turned on: the next launch moves on by itself.
    store->setSavedStep("permissions");
    // The permission answer is taken when the context is built, and the constructor then moves off
    // the saved step.
    const OnboardingFlow resumed(store, {OnboardingPermissions::hasPermissionsStep(probe), std::nullopt}, false);
    EXPECT_EQ(resumed.current(), OnboardingStep::micTest);

    // With typing withdrawn the step is needed again, so a replay starts there instead of at
    // `micTest`.
    probe.grantedNow.erase(Permission::accessibility);
    OnboardingFlow::replay(*store, OnboardingPermissions::hasPermissionsStep(probe));
    EXPECT_EQ(store->savedStep(), "permissions");
}

} // namespace
} // namespace zorvi
