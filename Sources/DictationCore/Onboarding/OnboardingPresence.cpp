/*
 * Turns window visibility, focus and the flow's current step into two outputs: the practice
 * offered to the practice target and whether the indicator hides. Each setter stores one flag and
 * goes through refresh, which works out both outputs anew. The flow's step is read here but not
 * observed, so a step change needs its own call to refresh.
 */
#include "Onboarding/OnboardingPresence.h"

#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/PracticeTarget.h"

#include <utility>

namespace zorvi {

OnboardingPresence::OnboardingPresence(
    std::shared_ptr<const OnboardingFlow> flow, std::shared_ptr<PracticeTarget> practice)
    : m_flow(std::move(flow))
    , m_practice(std::move(practice))
{ }

void OnboardingPresence::setSetupShowing(bool showing)
{
    m_setupShowing = showing;
    refresh();
}

void OnboardingPresence::setSetupFocused(bool focused)
{
    m_setupFocused = focused;
    refresh();
}

void OnboardingPresence::setWelcomeShowing(bool showing)
{
    m_welcomeShowing = showing;
    refresh();
}

std::optional<PracticeDemo> OnboardingPresence::demo(OnboardingStep step)
{
    switch (step) {
    case OnboardingStep::practicePersonal:
        return PracticeDemo::personal;
    case OnboardingStep::practiceEmail:
        return PracticeDemo::email;
    default:
        return std::nullopt;
    }
}

bool OnboardingPresence::iconSuppressed() const
{
    return showing() && m_flow->iconSuppressed();
}

void OnboardingPresence::refresh()
{
    if (m_practice)
        m_practice->setDemo(m_setupShowing && m_setupFocused ? demo(m_flow->current()) : std::nullopt);
    // Called through a copy, so the callback may replace itself with setOnIconChange while it
    // runs.
    if (const auto onIconChange = m_onIconChange)
        onIconChange(iconSuppressed());
}

} // namespace zorvi
