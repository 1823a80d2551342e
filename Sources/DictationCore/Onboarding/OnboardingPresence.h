#pragma once

#include "Onboarding/OnboardingStep.h"
#include "Onboarding/PracticeDemo.h"

#include <functional>
#include <memory>
#include <optional>

namespace zorvi {

class OnboardingFlow;
class PracticeTarget;

// Which onboarding windows are on screen and focused: decides when the
// floating indicator stays hidden and which practice the practice target
// offers. Main thread only.
class OnboardingPresence {
public:
    // The practice target is absent where no dictation can run (the snapshot renderer).
    OnboardingPresence(std::shared_ptr<const OnboardingFlow> flow, std::shared_ptr<PracticeTarget> practice);

    bool setupShowing() const { return m_setupShowing; }
    bool setupFocused() const { return m_setupFocused; }
    bool welcomeShowing() const { return m_welcomeShowing; }
    // Each setter refreshes, also when the value is unchanged.
    void setSetupShowing(bool showing);
    void setSetupFocused(bool focused);
    // The sign-in window is on screen while onboarding is unfinished.
    void setWelcomeShowing(bool showing);
    // Told whether the floating indicator must stay hidden.
    void setOnIconChange(std::function<void(bool)> onIconChange) { m_onIconChange = std::move(onIconChange); }

    // The practice a wizard step offers; none outside the two practice steps.
    static std::optional<PracticeDemo> demo(OnboardingStep step);

    bool showing() const { return m_setupShowing || m_welcomeShowing; }
    // From the first onboarding window until the wizard introduces the bar.
    bool iconSuppressed() const;
    // Offers the current step's practice only while the wizard is shown and
    // focused, then tells whether the indicator hides. Called on every step change.
    void refresh();

private:
    std::shared_ptr<const OnboardingFlow> m_flow;
    std::shared_ptr<PracticeTarget> m_practice;
    bool m_setupShowing {false};
    bool m_setupFocused {false};
    bool m_welcomeShowing {false};
    std::function<void(bool)> m_onIconChange {};
};

} // namespace zorvi
