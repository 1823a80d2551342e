// The first-run onboarding as the application runs it: the flow is made at
// launch (and again by a replay), moves past sign-in once someone is signed
// in, and hands the user to the main window when it ends. Its window is not
// built yet: the seam of AppDelegateSeams.cpp stands in for it.
#include "Shell/AppDelegate.h"

#include "Models/SettingsStoreObject.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/UserDefaultsOnboardingStore.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Profile/AccountInfo.h"

namespace zorvi::app {

void AppDelegate::setUpOnboarding()
{
    SettingsStore& store = m_settingsStore->store();
    OnboardingContext context {.hasPermissionsStep = true};
    if (store.fetchedAccount())
        context.features = store.fetchedAccount()->features;
    m_onboardingFlow = std::make_shared<OnboardingFlow>(
        std::make_shared<UserDefaultsOnboardingStore>(m_defaults), context, AppPaths::hadPriorInstall());
    if (m_onboardingFlow->isFinished())
        return;

    m_onboardingFlow->turnOnLaunchAtLoginOnce([this] {
        if (m_setup.launchAtLogin && m_setup.launchAtLogin->setEnabled(true))
            m_diagnostics.log("onboarding: launch at login not set");
        m_settingsStore->store().setLoginEnabled(loginEnabled());
    });

    m_onboardingPresence = std::make_shared<OnboardingPresence>(m_onboardingFlow, m_practice);
    m_onboardingPresence->setOnIconChange(
        m_alive.weakly([this](bool suppressed) { setIndicatorSuppressed(suppressed); }));
    m_onboardingFlow->setOnChange(m_alive.weakly([this] {
        if (m_onboardingFlow && m_onboardingFlow->isFinished())
            finishOnboarding();
    }));

    // A window of an earlier run of the setup goes first.
    if (m_onboardingWindow)
        closeOnboardingWindow();
    m_onboardingWindow = true;

    QObject::disconnect(m_onboardingSink);
    const std::weak_ptr<OnboardingFlow> flow = m_onboardingFlow;
    m_onboardingSink = connect(m_settingsStore.get(), &SettingsStoreObject::fetchedAccountChanged, this, [this, flow] {
        const auto held = flow.lock();
        const auto& account = m_settingsStore->store().fetchedAccount();
        if (!held || !account || !account->features)
            return;
        held->setContext(OnboardingContext {
            .hasPermissionsStep = held->context().hasPermissionsStep, .features = account->features});
    });
}

void AppDelegate::continueOnboarding()
{
    if (!m_onboardingFlow || m_onboardingFlow->isFinished() || !m_onboardingWindow)
        return;
    m_onboardingFlow->signedIn();
    if (!m_onboardingFlow->isFinished())
        showOnboardingWindow();
}

void AppDelegate::finishOnboarding()
{
    if (m_onboardingFinished)
        return;
    m_onboardingFinished = true;
    setIndicatorSuppressed(false);
    if (m_onboardingWindow)
        closeOnboardingWindow();
    QObject::disconnect(m_onboardingSink);
    showMainWindow();
}

} // namespace zorvi::app
