/*
 * Tests the link between the setup windows, the onboarding flow and the rest of the application.
 * From which window shows, whether the setup has focus and which step is current,
 * `OnboardingPresence` derives two things: the practice offered to dictation through
 * `PracticeTarget`, and whether the indicator is hidden. The tests set those inputs through the
 * presence and read the results from the shared target and the icon callback.
 */
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/PracticeTarget.h"
#include "Twins/InMemoryCorrectionWatch.h"
#include "Twins/InMemoryFrontmostApp.h"
#include "Twins/InMemoryInserter.h"
#include "Twins/InMemoryOnboardingStore.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

class OnboardingPresenceTest : public testing::Test {
protected:
    // Each call builds a new store, flow and presence, so the window flags have to be set again
    // afterwards. `practice` and `told` carry over, which is why later checks look at
    // `told.back()`.
    void at(OnboardingStep step)
    {
        auto store = std::make_shared<InMemoryOnboardingStore>();
        store->setSavedStep(toRawString(step));
        flow = std::make_shared<OnboardingFlow>(
            store, OnboardingContext {true, AccountFeatures {true, true, true}}, false);
        presence = std::make_unique<OnboardingPresence>(flow, practice);
        presence->setOnIconChange([this](bool suppressed) { told.push_back(suppressed); });
    }

    std::shared_ptr<PracticeTarget> practice = std::make_shared<PracticeTarget>(std::make_shared<InMemoryInserter>(),
        std::make_shared<InMemoryFrontmostApp>(AppContext {"org.gnome.TextEditor"}),
        std::make_shared<InMemoryCorrectionWatch>());
    std::shared_ptr<OnboardingFlow> flow;
    std::unique_ptr<OnboardingPresence> presence;
    std::vector<bool> told;
};

TEST_F(OnboardingPresenceTest, APracticeIsOfferedOnlyInTheFocusedWizard)
{
    at(OnboardingStep::practicePersonal);
    presence->setSetupShowing(true);
    // Showing the window is not enough; without focus nothing is offered.
    EXPECT_EQ(practice->demo(), std::nullopt);
    presence->setSetupFocused(true);
    EXPECT_EQ(practice->demo(), PracticeDemo::personal);

    flow->next();
    // Nothing in this fixture connects the flow's changes to the presence, so it is asked to look
    // at the new step.
    presence->refresh();
    EXPECT_EQ(practice->demo(), PracticeDemo::email);

    // Focus elsewhere: a dictation goes to the real application again.
    presence->setSetupFocused(false);
    EXPECT_EQ(practice->demo(), std::nullopt);
    presence->setSetupFocused(true);
    presence->setSetupShowing(false);
    // Focus is still set here, so hiding the window withdraws the practice by itself.
    EXPECT_EQ(practice->demo(), std::nullopt);
}

TEST_F(OnboardingPresenceTest, NoPracticeOnOtherSteps)
{
    at(OnboardingStep::keys);
    presence->setSetupShowing(true);
    presence->setSetupFocused(true);
    EXPECT_EQ(practice->demo(), std::nullopt);
    EXPECT_EQ(OnboardingPresence::demo(OnboardingStep::practiceEmail), PracticeDemo::email);
    EXPECT_EQ(OnboardingPresence::demo(OnboardingStep::meetIcon), std::nullopt);
}

TEST_F(OnboardingPresenceTest, TheIndicatorHidesWhileAWindowShowsBeforeItsIntroduction)
{
    at(OnboardingStep::welcome);
    presence->setWelcomeShowing(true);
    // Told on every refresh, changed or not.
    presence->setWelcomeShowing(true);
    EXPECT_EQ(told, (std::vector<bool> {true, true}));

    flow->signedIn();
    presence->setWelcomeShowing(false);
    // The flow now stands on `permissions`, before the icon is introduced, yet with no window
    // showing the indicator stays visible.
    EXPECT_FALSE(presence->iconSuppressed());
    presence->setSetupShowing(true);
    EXPECT_TRUE(presence->iconSuppressed());

    at(OnboardingStep::meetIcon);
    presence->setSetupShowing(true);
    EXPECT_EQ(told.back(), false);
    at(OnboardingStep::done);
    presence->setWelcomeShowing(true);
    EXPECT_EQ(told.back(), false);
}

TEST_F(OnboardingPresenceTest, WorksWithoutAPracticeTarget)
{
    at(OnboardingStep::practicePersonal);
    // A second presence over the same flow, with a null target: setting focus on a practice step
    // must work without one, and hiding the indicator does not depend on it.
    OnboardingPresence still(flow, nullptr);
    still.setSetupShowing(true);
    still.setSetupFocused(true);
    EXPECT_TRUE(still.iconSuppressed());
}

} // namespace
} // namespace zorvi
