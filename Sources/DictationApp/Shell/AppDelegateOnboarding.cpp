// The first-run onboarding as the application runs it: the flow is made at
// launch (and again by a replay) with the wizard's model and window, moves
// past sign-in once someone is signed in, shows the wizard, and hands the
// user to the main window's home page when it ends.
#include "Shell/AppDelegate.h"

#include "Kit/Theme/AppTheme.h"
#include "Models/OnboardingModel.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/UserDefaultsOnboardingStore.h"
#include "OnboardingWindow/OnboardingWindow.h"
#include "Platform/System/AppPaths.h"
#include "Platform/System/LaunchAtLogin.h"
#include "Profile/AccountInfo.h"
#include "SettingsStore/MainPage.h"
#include "SettingsStore/SettingsPanel.h"

namespace zorvi::app {

// Builds the flow, the model over it and the window over the model, all held by the delegate, and
// carries them to the end of the wizard. Setup must come before continuing: it returns before
// making a model or window when the flow is already finished, and continuing does nothing without
// a window. The model's step changes lead back here, where the done step closes the wizard and
// opens the main window. Meanwhile, account fetches keep the flow's context up to date.
void AppDelegate::setUpOnboarding()
{
    SettingsStore& store = m_settingsStore->store();
    // The permission step takes part only when this desktop still lacks something it waits for.
    OnboardingContext context {.hasPermissionsStep = OnboardingPermissions::hasPermissionsStep(*m_permissions)};
    // With no account fetched yet, the features stay unset here and the connection made at the end
    // of this method supplies them later.
    if (store.fetchedAccount())
        context.features = store.fetchedAccount()->features;
    m_onboardingFlow = std::make_shared<OnboardingFlow>(
        std::make_shared<UserDefaultsOnboardingStore>(m_defaults), context, AppPaths::hadPriorInstall());
    if (m_onboardingFlow->isFinished())
        return;

    m_onboardingFlow->turnOnLaunchAtLoginOnce([this] {
        if (m_setup.launchAtLogin && m_setup.launchAtLogin->setEnabled(true))
            m_diagnostics.log("onboarding: launch at login not set");
        // The store takes what loginEnabled() reports rather than an assumed true, so a failed
        // switch is not recorded as on.
        m_settingsStore->store().setLoginEnabled(loginEnabled());
    });

    // A window of an earlier run of the setup goes first, then its model.
    m_onboardingWindow.reset();
    m_onboardingModel = std::make_unique<OnboardingModel>(m_onboardingFlow, *m_settingsStore, m_practice);
    m_onboardingPresence = m_onboardingModel->sharedPresence();
    m_onboardingPresence->setOnIconChange(
        m_alive.weakly([this](bool suppressed) { setIndicatorSuppressed(suppressed); }));
    m_onboardingModel->onStepChanged = m_alive.weakly([this](OnboardingStep step) {
        if (step == OnboardingStep::done)
            finishOnboarding();
    });
    m_onboardingModel->onOpenDataPrivacy = m_alive.weakly([this] { showSettingsWindow(SettingsPanel::dataPrivacy); });

    // The window works on the model by reference, which is why an old window has to go before its
    // model is replaced.
    m_onboardingWindow = std::make_unique<OnboardingWindow>(*m_onboardingModel);
    OnboardingWindow::Operations& operations = m_onboardingWindow->operations;
    // Operations that return a value check the token themselves, because they still owe an answer
    // once the delegate is gone: here no rows, below the display key source.
    operations.rows
        = [this, token = m_alive.token()] { return token.alive() ? permissionRows() : std::vector<PermissionRow> {}; };
    operations.keys = [this, token = m_alive.token()] { return token.alive() ? keySource() : KeySource::display; };
    operations.request = m_alive.weakly([this](Permission permission) { requestPermission(permission); });
    operations.onClosed = m_alive.weakly([this] { m_diagnostics.log("window: onboarding window closed"); });
    if (m_theme) {
        m_onboardingWindow->setAppearance(m_theme->appearance());
        connect(
            m_theme.get(), &AppTheme::appearanceChanged, m_onboardingWindow.get(), &OnboardingWindow::setAppearance);
    }

    // The receiver is the delegate, which outlives a single setup, so without this a second run
    // would leave the earlier connection in place as well.
    QObject::disconnect(m_onboardingSink);
    // Held weakly so that the connection's lambda does not keep a replaced flow alive.
    const std::weak_ptr<OnboardingFlow> flow = m_onboardingFlow;
    m_onboardingSink = connect(m_settingsStore.get(), &SettingsStoreObject::fetchedAccountChanged, this, [this, flow] {
        const auto held = flow.lock();
        const auto& account = m_settingsStore->store().fetchedAccount();
        if (!held || !account || !account->features)
            return;
        // The context is replaced whole, so the permission step's earlier answer is carried over
        // and only the features change.
        held->setContext(OnboardingContext {
            .hasPermissionsStep = held->context().hasPermissionsStep, .features = account->features});
    });
}

void AppDelegate::continueOnboarding()
{
    if (!m_onboardingFlow || m_onboardingFlow->isFinished() || !m_onboardingWindow)
        return;
    m_onboardingFlow->signedIn();
    // Asked again because signedIn() may have moved the flow to its end.
    if (!m_onboardingFlow->isFinished())
        showOnboardingWindow();
}

void AppDelegate::showOnboardingWindow()
{
    m_diagnostics.log("window: onboarding window requested");
    if (m_onboardingWindow)
        m_onboardingWindow->show();
}

void AppDelegate::closeOnboardingWindow()
{
    if (m_onboardingWindow)
        m_onboardingWindow->close();
}

void AppDelegate::finishOnboarding()
{
    if (m_onboardingFinished)
        return;
    // Set before the window closes, so a repeated done step returns at the check above.
    m_onboardingFinished = true;
    setIndicatorSuppressed(false);
    closeOnboardingWindow();
    QObject::disconnect(m_onboardingSink);
    m_settingsStore->store().setPage(MainPage::home);
    showMainWindow();
}

} // namespace zorvi::app
