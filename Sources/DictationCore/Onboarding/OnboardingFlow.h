#pragma once

#include "Onboarding/MicStepState.h"
#include "Onboarding/OnboardingContext.h"
#include "Onboarding/OnboardingDashes.h"
#include "Onboarding/OnboardingStep.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace zorvi {

class OnboardingStore;

// The first-run wizard's step machine: which step is shown, which steps this
// user has, where Continue, Back and Skip lead, and the place kept across
// restarts. Every change of step is saved before anyone hears of it, so a quit
// at any moment resumes at the last step shown. Main thread only; callbacks
// run inside the operation that caused them.
class OnboardingFlow {
public:
    // Nothing saved: "done" after a prior install, "welcome" otherwise. The
    // process entry calls it before the flow is built.
    static void begin(OnboardingStore& store, bool priorInstall);
    // Runs the setup again from the permission step (or the microphone check
    // without one); launch at login is not turned on a second time.
    static void replay(OnboardingStore& store, bool hasPermissionsStep);

    OnboardingFlow(std::shared_ptr<OnboardingStore> store, OnboardingContext context, bool priorInstall);
    OnboardingFlow(const OnboardingFlow&) = delete;
    OnboardingFlow& operator=(const OnboardingFlow&) = delete;

    OnboardingStep current() const { return m_current; }
    const OnboardingContext& context() const { return m_context; }
    // A different context may pass over a step that no longer applies.
    void setContext(OnboardingContext context);
    // Called after every change of step or context.
    void setOnChange(std::function<void()> onChange) { m_onChange = std::move(onChange); }
    // Onboarding had already finished when this flow was built.
    bool finishedAtLaunch() const { return m_finishedAtLaunch; }

    // The steps of this run, for display.
    std::vector<OnboardingStep> steps() const;
    OnboardingDashes dashes() const;
    bool isFinished() const { return m_current == OnboardingStep::done; }
    // The floating indicator is introduced on `meetIcon`; until then it hides.
    bool iconSuppressed() const;
    bool canSkip() const;
    // The microphone check may be skipped only once it failed.
    static bool canSkip(OnboardingStep step, std::optional<MicStepState> micState);
    bool canGoBack() const { return stepBefore().has_value(); }

    void next();
    void back();
    // Only the practice steps can be skipped this way.
    void skip();
    void skipMicTest(MicStepState state);
    void signedIn();
    void startedSignIn();
    // Once per installation, never for a flow that was finished at launch. The
    // mark is set first, so a failing registration is not tried again.
    void turnOnLaunchAtLoginOnce(const std::function<void()>& turnOn);

private:
    bool takesPart(OnboardingStep step) const;
    OnboardingStep stepAfter(OnboardingStep step) const;
    std::optional<OnboardingStep> stepBefore() const;
    void moveTo(OnboardingStep step);
    void settle();
    void changed();

    std::shared_ptr<OnboardingStore> m_store;
    OnboardingContext m_context;
    OnboardingStep m_current {OnboardingStep::welcome};
    bool m_finishedAtLaunch {false};
    std::function<void()> m_onChange {};
};

} // namespace zorvi
