// Sign-in in the browser: the provider's page opened from here, the
// `zorvi://auth/callback` address that comes back (on the command line or
// handed over by a later start), and what the sign-in window asks of the
// application.
#include "Shell/AppDelegate.h"

#include "Adapters/Service/LocalProfileImporter.h"
#include "Adapters/Service/OAuthClient.h"
#include "Adapters/Service/ServerClient.h"
#include "Auth/AccountChange.h"
#include "Auth/AuthSession.h"
#include "Auth/OAuthCallbackError.h"
#include "Kit/Theme/AppTheme.h"
#include "Models/SettingsStoreObject.h"
#include "Models/WelcomeModel.h"
#include "Notices/Notice.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/SignInMethod.h"
#include "Onboarding/WelcomeStep.h"
#include "Platform/Session/NetworkMonitor.h"
#include "Settings/PermissionProbePort.h"
#include "SignInWindow/SignInWindow.h"
#include "Support/Url.h"

#include <algorithm>

namespace zorvi::app {

namespace {

// Sign-in callbacks carry codes: the log names where an address points, never its query.
std::string withoutQuery(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo).toString().toStdString();
}

// The provider reached elsewhere than the environment's own address serves its own page.
QUrl atProvider(const QUrl& page, ApiEnvironment env, const QUrl& provider)
{
    const std::string standard = Url::appendingPath(signInBase(env), "oauth/authorize");
    const std::string own = Url::appendingPath(provider.toString().toStdString(), "oauth/authorize");
    std::string address = page.toString(QUrl::FullyEncoded).toStdString();
    if (own == standard || !address.starts_with(standard))
        return page;
    return QUrl(QString::fromStdString(own + address.substr(standard.size())), QUrl::StrictMode);
}

} // namespace

// Made when first shown: most starts never show it.
SignInWindow& AppDelegate::signInWindowMade()
{
    if (!m_signInWindow) {
        m_signInWindow = std::make_unique<SignInWindow>(m_setup.now);
        wireSignInWindow();
    }
    return *m_signInWindow;
}

// The window's operations reach the sign-in client, the browser and the
// onboarding through the delegate, which may be gone when an answer comes.
void AppDelegate::wireSignInWindow()
{
    SignInWindow::Operations& operations = m_signInWindow->operations;
    operations.checkConnection
        = m_alive.weakly([this](std::function<void(bool)> completion) { checkConnection(std::move(completion)); });
    operations.openNewSignInPage = [this, token = m_alive.token()] { return token.alive() && openSignInPage(); };
    operations.reopenSignInPage = m_alive.weakly([this] { reopenSignInPage(); });
    operations.cancelSignIn = m_alive.weakly([this] { cancelSignIn(); });
    operations.signInExpiresAt
        = [this, token = m_alive.token()] { return token.alive() ? signInExpiresAt() : std::optional<TimePoint> {}; };
    operations.onClosed = m_alive.weakly([this] {
        signInWindowClosed();
        showWhatsNewIfIdle();
    });
    operations.onStepChanged = m_alive.weakly([this](const WelcomeStep& step) { signInStepChanged(step); });
    operations.openLink = m_alive.weakly([this](const QUrl& url) { openInBrowser(url); });
    m_signInWindow->model().setMethods(signInMethods(m_env));
    m_signInWindow->setAppearance(m_theme->appearance());
    connect(m_theme.get(), &AppTheme::appearanceChanged, m_signInWindow.get(), &SignInWindow::setAppearance);
}

void AppDelegate::showSignInWindow()
{
    m_diagnostics.log("window: sign-in window requested");
    signInWindowMade().show(m_settingsStore->store().cache().uiLanguage());
}

bool AppDelegate::signInWindowVisible() const
{
    return m_signInWindow && m_signInWindow->isVisible();
}

void AppDelegate::showSignedInInSignInWindow(const std::optional<std::string>& email)
{
    if (m_signInWindow)
        m_signInWindow->showSignedIn(email);
}

// A window never made has no step to move on from.
void AppDelegate::tellSignInWindowFailed()
{
    if (m_signInWindow)
        m_signInWindow->send({WelcomeEvent::SignInFailed {}});
}

bool AppDelegate::openInBrowser(const QUrl& url)
{
    if (m_setup.openUrl(url))
        return true;
    m_diagnostics.error("sign-in: the browser could not be opened");
    return false;
}

bool AppDelegate::openSignInPage()
{
    if (!m_oauth || m_usesBundledServer || !isSignInConfigured(m_env)) {
        showNotice(NoticeKind::signInNotSetUp);
        return false;
    }
    const QUrl page = atProvider(m_oauth->beginSignIn(m_env), m_env, providerBase(m_env));
    m_signInPageURL = page;
    openInBrowser(page);
    return true;
}

void AppDelegate::reopenSignInPage()
{
    if (m_signInPageURL && m_oauth && m_oauth->flow().isPending()) {
        openInBrowser(*m_signInPageURL);
        return;
    }
    if (!openSignInPage())
        tellSignInWindowFailed();
}

void AppDelegate::cancelSignIn()
{
    if (m_oauth)
        m_oauth->flow().cancel();
    m_signInPageURL.reset();
}

std::optional<TimePoint> AppDelegate::signInExpiresAt() const
{
    return m_oauth && !m_usesBundledServer ? m_oauth->flow().expiresAt() : std::nullopt;
}

void AppDelegate::checkConnection(std::function<void(bool)> completion)
{
    if (!m_oauth || m_usesBundledServer) {
        completion(false);
        return;
    }
    if (!isSignInConfigured(m_env)) {
        showNotice(NoticeKind::signInNotSetUp);
        tellSignInWindowFailed();
        return;
    }
    if (!m_network->isOnline()) {
        completion(false);
        return;
    }
    m_oauth->checkReachable(m_env, std::move(completion));
}

void AppDelegate::signInWindowClosed()
{
    m_diagnostics.log("window: sign-in window closed");
    if (m_onboardingFlow && !m_onboardingFlow->isFinished()) {
        if (!std::holds_alternative<AuthSignedOut>(m_auth->state()))
            continueOnboarding();
        if (m_onboardingPresence)
            m_onboardingPresence->setWelcomeShowing(false);
    } else if (permissionToAskFor()) {
        showPermissionsWindow();
    }
}

void AppDelegate::signInStepChanged(const WelcomeStep& step)
{
    const bool started = std::holds_alternative<WelcomeStep::Loading>(step.value)
        || std::holds_alternative<WelcomeStep::Offline>(step.value)
        || std::holds_alternative<WelcomeStep::Waiting>(step.value);
    if (started && m_onboardingFlow)
        m_onboardingFlow->startedSignIn();
}

// A `zorvi:` address from the command line or a later start. Only the
// sign-in callback means anything, and only to a pending sign-in.
void AppDelegate::handleUrl(const QUrl& url)
{
    m_diagnostics.log("url handler: received " + withoutQuery(url));
    if (!url.isValid() || !m_oauth || !m_auth || m_usesBundledServer)
        return;
    m_oauth->complete(url, m_alive.weakly([this](OAuthClient::SignInResult result) {
        if (auto* signedIn = std::get_if<OAuthClient::SignedIn>(&result)) {
            signInSucceeded(signedIn->tokens, signedIn->email);
            return;
        }
        const auto& error = std::get<OAuthClient::SignInError>(result);
        if (const auto* refused = std::get_if<OAuthCallbackError>(&error); refused && isForeignCallback(*refused))
            return;
        signInFailed();
    }));
}

void AppDelegate::signInSucceeded(const AuthTokens& tokens, const std::optional<std::string>& email)
{
    const bool wasSignedOut = std::holds_alternative<AuthSignedOut>(m_auth->state());
    if (!wasSignedOut) {
        // Signing in again as the same account keeps its local history: it
        // may be the only copy. Another account's history goes at once.
        const AccountChange change = accountChange(accountEmail(), email);
        m_diagnostics.log(std::string("sign-in over a signed-in session: ")
            + (change == AccountChange::same         ? "same account"
                    : change == AccountChange::other ? "another account"
                                                     : "account not known yet"));
        resetAccountState(false, change == AccountChange::other ? HistoryReset::wipe : HistoryReset::keep);
    }
    m_auth->signedIn(tokens, email);
    SettingsStore& store = m_settingsStore->store();
    store.setSignedIn(true);
    if (email)
        store.setSignInEmail(email);
    store.refreshNow();
    m_importer->runIfNeeded(LocalImport::SignIn::signedIn);
    // After a first sign-in the session's change connects.
    if (!wasSignedOut)
        reconnectSocket();
    m_signInPageURL.reset();
    if (signInWindowVisible())
        showSignedInInSignInWindow(email);
    else
        showNotice(NoticeKind::signedIn);
}

void AppDelegate::signInFailed()
{
    m_signInPageURL.reset();
    showNotice(NoticeKind::signInFailed);
    tellSignInWindowFailed();
}

// The e-mail of the account signed in now, as far as anything here knows it.
std::optional<std::string> AppDelegate::accountEmail() const
{
    if (const auto* signedIn = std::get_if<AuthSignedIn>(&m_auth->state()); signedIn && signedIn->email)
        return signedIn->email;
    return m_settingsStore->store().accountEmail();
}

} // namespace zorvi::app
