/*
 * Drives the wizard through its steps, saving each move so that a later launch resumes there.
 * next, back, skip, skipMicTest, signedIn and startedSignIn all check the current step and then go
 * through moveTo, which stores the new step before telling the observer. Which optional steps take
 * part depends on m_context, and settle moves off a step that a new context rules out. begin and
 * replay only write to the store, so they affect a flow that is built afterwards.
 */
#include "Onboarding/OnboardingFlow.h"

#include "Onboarding/OnboardingData.h"
#include "Onboarding/OnboardingStore.h"

#include <algorithm>
#include <utility>

namespace zorvi {

namespace {

// A step missing from allOnboardingSteps would give the list's size, so every step must be listed
// there.
std::size_t onboardingIndex(OnboardingStep step)
{
    return static_cast<std::size_t>(
        std::find(allOnboardingSteps.begin(), allOnboardingSteps.end(), step) - allOnboardingSteps.begin());
}

} // namespace

void OnboardingFlow::begin(OnboardingStore& store, bool priorInstall)
{
    // A saved step is never overwritten, so this can run at each launch.
    if (store.savedStep())
        return;
    store.setSavedStep(toRawString(priorInstall ? OnboardingStep::done : OnboardingStep::welcome));
}

void OnboardingFlow::replay(OnboardingStore& store, bool hasPermissionsStep)
{
    store.setSavedStep(toRawString(hasPermissionsStep ? OnboardingStep::permissions : OnboardingStep::micTest));
    // A replayed wizard does not count as finished at launch, so without this flag
    // turnOnLaunchAtLoginOnce could turn the login item on again.
    store.setLoginTurnedOn(true);
}

OnboardingFlow::OnboardingFlow(std::shared_ptr<OnboardingStore> store, OnboardingContext context, bool priorInstall)
    : m_store(std::move(store))
    , m_context(std::move(context))
{
    if (const auto saved = m_store->savedStep()) {
        // An unknown value starts the wizard over.
        m_current = fromRaw<OnboardingStep>(*saved).value_or(OnboardingStep::welcome);
        // Set only at construction: finishing the wizard later leaves it false, so launch at login
        // can still be turned on in that run.
        m_finishedAtLaunch = m_current == OnboardingStep::done;
    } else {
        m_current = priorInstall ? OnboardingStep::done : OnboardingStep::welcome;
        m_finishedAtLaunch = priorInstall;
    }
    const std::string raw = toRawString(m_current);
    // Writes only when the stored value was missing or unknown.
    if (m_store->savedStep() != raw)
        m_store->setSavedStep(raw);
    // The saved step may no longer apply, such as permissions when that step is not asked for.
    settle();
}

void OnboardingFlow::setContext(OnboardingContext context)
{
    if (context == m_context)
        return;
    m_context = std::move(context);
    settle();
    // The step list can change without a move, so the observer is told either way; when settle
    // does move, it is called twice.
    changed();
}

// The permission step takes part only when asked for, the data step only when
// the account is offered one of its switches; every other step always.
bool OnboardingFlow::takesPart(OnboardingStep step) const
{
    switch (step) {
    case OnboardingStep::permissions:
        return m_context.hasPermissionsStep;
    case OnboardingStep::data:
        return !OnboardingData::rows(m_context.features).empty();
    default:
        return true;
    }
}

std::vector<OnboardingStep> OnboardingFlow::steps() const
{
    std::vector<OnboardingStep> steps;
    for (const OnboardingStep step : allOnboardingSteps) {
        if (step == OnboardingStep::done)
            continue;
        // The data step stays listed while it waits for the account.
        if (takesPart(step) || (step == OnboardingStep::data && m_current == OnboardingStep::data))
            steps.push_back(step);
    }
    return steps;
}

OnboardingDashes OnboardingFlow::dashes() const
{
    std::vector<OnboardingStep> shown = steps();
    // The two practice steps share one dash.
    std::erase(shown, OnboardingStep::practiceEmail);
    // practiceEmail was just removed from the list, so it is looked up as the step whose dash it
    // shares.
    const OnboardingStep looked
        = m_current == OnboardingStep::practiceEmail ? OnboardingStep::practicePersonal : m_current;
    const auto found = std::find(shown.begin(), shown.end(), looked);
    const int count = static_cast<int>(shown.size());
    // The position counts from 1: a step at index 2 fills three dashes.
    if (found != shown.end())
        return {count, static_cast<int>(found - shown.begin()) + 1};
    return {count, m_current == OnboardingStep::done ? count : 1};
}

bool OnboardingFlow::iconSuppressed() const
{
    return m_current != OnboardingStep::meetIcon && m_current != OnboardingStep::done;
}

// Covers the practice steps only; the microphone step needs a verdict that this object does not
// hold, and is left through skipMicTest.
bool OnboardingFlow::canSkip() const
{
    return m_current == OnboardingStep::practicePersonal || m_current == OnboardingStep::practiceEmail;
}

bool OnboardingFlow::canSkip(OnboardingStep step, std::optional<MicStepState> micState)
{
    switch (step) {
    case OnboardingStep::practicePersonal:
    case OnboardingStep::practiceEmail:
        return true;
    case OnboardingStep::micTest:
        // Without a verdict both comparisons are false, so the step cannot be skipped.
        return micState == MicStepState::notHeard || micState == MicStepState::unavailable;
    default:
        return false;
    }
}

OnboardingStep OnboardingFlow::stepAfter(OnboardingStep step) const
{
    const std::size_t last = onboardingIndex(OnboardingStep::meetIcon);
    // Starting from meetIcon or done, the loop does not run and the result is done. While features
    // are unknown the data step does not take part, so it is passed over.
    for (std::size_t index = onboardingIndex(step) + 1; index <= last; ++index) {
        if (takesPart(allOnboardingSteps[index]))
            return allOnboardingSteps[index];
    }
    return OnboardingStep::done;
}

// Back never returns to sign-in: the steps before it are out of reach.
std::optional<OnboardingStep> OnboardingFlow::stepBefore() const
{
    if (m_current == OnboardingStep::welcome || m_current == OnboardingStep::signIn
        || m_current == OnboardingStep::done)
        return std::nullopt;
    // Testing before the decrement starts the scan one step back and lets it reach index 0 without
    // the unsigned index wrapping inside the loop.
    for (std::size_t index = onboardingIndex(m_current); index-- > 0;) {
        const OnboardingStep step = allOnboardingSteps[index];
        if (step == OnboardingStep::signIn || step == OnboardingStep::welcome)
            return std::nullopt;
        if (takesPart(step))
            return step;
    }
    return std::nullopt;
}

void OnboardingFlow::next()
{
    if (m_current != OnboardingStep::done)
        moveTo(stepAfter(m_current));
}

void OnboardingFlow::back()
{
    if (const auto before = stepBefore())
        moveTo(*before);
}

void OnboardingFlow::skip()
{
    if (canSkip())
        moveTo(stepAfter(m_current));
}

void OnboardingFlow::skipMicTest(MicStepState state)
{
    if (m_current == OnboardingStep::micTest && canSkip(OnboardingStep::micTest, state))
        moveTo(stepAfter(m_current));
}

void OnboardingFlow::signedIn()
{
    // From welcome this jumps past signIn as well. At any later step it does nothing, so signing
    // in again does not lose progress.
    if (m_current == OnboardingStep::welcome || m_current == OnboardingStep::signIn)
        moveTo(stepAfter(OnboardingStep::signIn));
}

void OnboardingFlow::startedSignIn()
{
    if (m_current == OnboardingStep::welcome)
        moveTo(OnboardingStep::signIn);
}

void OnboardingFlow::turnOnLaunchAtLoginOnce(const std::function<void()>& turnOn)
{
    if (m_finishedAtLaunch || m_store->loginTurnedOn())
        return;
    // Stored before the call, so turnOn is not run a second time even if it fails or calls back
    // here.
    m_store->setLoginTurnedOn(true);
    turnOn();
}

// Moves at most once, off a step that no longer applies. The data step waits
// while the account's features are still unknown.
void OnboardingFlow::settle()
{
    const bool permissionsGone = m_current == OnboardingStep::permissions && !m_context.hasPermissionsStep;
    // rows is empty for unknown features too, so the separate test of features is what lets the
    // step wait.
    const bool dataGone
        = m_current == OnboardingStep::data && m_context.features && OnboardingData::rows(m_context.features).empty();
    // One move is enough, because stepAfter returns either a step that takes part or done.
    if (permissionsGone || dataGone)
        next();
}

void OnboardingFlow::moveTo(OnboardingStep step)
{
    if (step == m_current)
        return;
    m_current = step;
    m_store->setSavedStep(toRawString(step));
    changed();
}

void OnboardingFlow::changed()
{
    // A copy: the observer may replace itself while it runs.
    if (const auto onChange = m_onChange)
        onChange();
}

} // namespace zorvi
