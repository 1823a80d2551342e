// The account: following the sign-in session (the account row, the status
// line, the reset of everything an account leaves behind), the user's
// sign-out, and the developer items that switch the service environment or
// replay the first-run setup.
#include "Shell/AppDelegate.h"

#include "Adapters/Service/ServerClient.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Auth/AuthSession.h"
#include "Command/CommandController.h"
#include "DataExport/ExportReadyWatch.h"
#include "Dictation/DictationController.h"
#include "History/HistoryFeed.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "InsightsPage/InsightsPageModel.h"
#include "Interface/K.h"
#include "Interface/L10n.h"
#include "KeyTap/HotkeyMonitor.h"
#include "Models/SettingsStoreObject.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPermissions.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/UserDefaultsOnboardingStore.h"
#include "Routing/SessionFollower.h"
#include "Routing/StatusLine.h"
#include "SettingsStore/CachedSettings.h"
#include "ShortcutDisplay/ShortcutList.h"
#include "Support/Defaults.h"
#include "Transform/TransformRunner.h"
#include "TransformsPage/TransformsPageState.h"

namespace zorvi::app {

namespace {

// The built-in server keeps one profile with no sign-in: its figures belong
// to this one account, as per-account preferences say "local" when signed out.
constexpr std::string_view builtInServerAccount = "local";

K environmentLabel(ApiEnvironment env)
{
    switch (env) {
    case ApiEnvironment::production:
        return K::serverProduction;
    case ApiEnvironment::staging:
        return K::serverStaging;
    case ApiEnvironment::local:
        break;
    }
    return K::serverLocal;
}

} // namespace

std::optional<std::string> AppDelegate::insightsAccount() const
{
    if (const std::optional<std::string> account = m_settingsStore->store().accountUserId())
        return account;
    if (m_usesBundledServer)
        return std::string(builtInServerAccount);
    return std::nullopt;
}

void AppDelegate::authChanged(const AuthState& state)
{
    m_sessionFollower->changed(state);
}

void AppDelegate::updateAccountMenu()
{
    const AppMenuAccount account = AppMenuAccount::of(m_usesBundledServer, m_auth->state(), m_menuAccount);
    if (account == m_menuAccount)
        return;
    m_menuAccount = account;
    setMenuAccount(account);
}

void AppDelegate::refreshStatus()
{
    if (!m_settingsStore || !m_server)
        return;
    const Lang lang = CachedSettings(m_defaults).uiLanguage();
    m_settingsStore->store().setDesktopKeys(m_hotkey->desktopKeys());
    m_settingsStore->store().setKeySource(keySource());
    m_settingsStore->store().setTypingGrant(typingGrant());
    const StatusLine line = StatusLine::of({
        .tapActive = m_hotkeyActive,
        .needsSignIn = !m_usesBundledServer && std::holds_alternative<AuthSignedOut>(m_auth->state()),
        .socketReady = m_server->isReady(),
        .holdHint = ShortcutList::holdHint(talkKey(), lang),
        .keys = keySource(),
        .keysWaiting = m_keyTap->waiting(),
        .barHidden = m_indicator && m_indicator->windowless(),
        .typing = typingGrant(),
        .typingAllowed = m_keys && m_keys->available(),
        .lang = lang,
    });
    setStatusLine(QString::fromStdString(line.text));
    setStatusIcon(line.problem);
    m_settingsStore->store().setHotkeyActive(m_hotkeyActive);
    applyMenuLanguage(lang);
}

TalkKey AppDelegate::talkKey() const
{
    return TalkKey::of(m_hotkey->set(), m_hotkey->desktopKeys());
}

void AppDelegate::reconnectSocket()
{
    if (m_server)
        m_server->reconnectNow();
}

// Clears what belongs to the account that left, in this order. With
// `HistoryReset::keep` the local history stays: the history store's own
// owner check wipes it once another account's id is known.
void AppDelegate::resetAccountState(bool disconnect, HistoryReset history)
{
    if (m_controller) {
        m_controller->signedOut();
        m_controller->forgetAccount();
    }
    if (m_command)
        m_command->signedOut();
    if (m_transforms)
        m_transforms->signedOut();
    if (m_settingsStore)
        m_settingsStore->store().transformsPage().signedOut();
    if (disconnect && m_server)
        m_server->disconnect();
    if (m_historyStore && history == HistoryReset::wipe)
        m_historyStore->signOut();
    if (m_controller)
        m_controller->forgetHistorySession();
    if (m_historyFeed)
        m_historyFeed->reset();
    if (m_home)
        m_home->signedOut();
    if (m_insights)
        m_insights->signedOut();
    // A celebration of the account that left goes from the screen at once.
    if (m_indicator)
        m_indicator->withdrawMilestones();
    SettingsStore& store = m_settingsStore->store();
    store.closeAccountSubpanels();
    if (const auto account = store.accountUserId(); account && m_exportWatch)
        m_exportWatch->signedOut(*account);
    store.didSignOut();
    if (m_onboardingFlow)
        m_onboardingFlow->setContext(
            OnboardingContext {.hasPermissionsStep = m_onboardingFlow->context().hasPermissionsStep});
    CachedSettings(m_defaults).clear();
}

void AppDelegate::signOutAfterHistoryDeletes()
{
    SessionFollower::signOutAfterFlush(
        [sync = std::weak_ptr<HistorySync>(m_historySync)](std::function<void()> flushed) {
            if (const auto held = sync.lock())
                held->flushDeletes(std::move(flushed));
            else
                flushed();
        },
        [this](Seconds delay, std::function<void()> work) { later(delay, std::move(work)); },
        m_alive.weakly([this] { m_auth->signOut(); }));
}

void AppDelegate::signOut()
{
    m_auth->signOut();
}

QUrl AppDelegate::providerBase(ApiEnvironment env) const
{
    return m_setup.signInProvider(env);
}

// The choice takes effect in a new process: this one starts it and quits.
void AppDelegate::chooseServer(ApiEnvironment chosen)
{
    if (chosen == m_env)
        return;
    // A refresh token is never offered to another provider.
    if (providerBase(chosen) != providerBase(m_env))
        m_auth->signOut();
    m_defaults->set(apiEnvironmentKey, std::string(toRaw(chosen)));
    m_diagnostics.log("server environment changed to " + std::string(toRaw(chosen)) + ", relaunching");
    const Lang lang = CachedSettings(m_defaults).uiLanguage();
    const std::string status
        = L10n::format(L10n::t(K::serverChangedRestart, lang), L10n::t(environmentLabel(chosen), lang));
    const bool relaunching = m_setup.relaunch ? m_setup.relaunch() : false;
    if (!relaunching) {
        setStatusLine(QString::fromStdString(status));
        return;
    }
    if (m_setup.quit)
        m_setup.quit();
}

void AppDelegate::replaySetup()
{
    UserDefaultsOnboardingStore store(m_defaults);
    OnboardingFlow::replay(store, OnboardingPermissions::hasPermissionsStep(*m_permissions));
    m_onboardingFinished = false;
    setUpOnboarding();
    if (!m_usesBundledServer && std::holds_alternative<AuthSignedOut>(m_auth->state())) {
        showSignInWindow();
        if (m_onboardingPresence)
            m_onboardingPresence->setWelcomeShowing(true);
    } else {
        continueOnboarding();
    }
}

} // namespace zorvi::app
