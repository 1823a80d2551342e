// The start-up sequence: what the launch starts once everything is built.
#include "Shell/AppDelegate.h"

#include "Adapters/Service/LocalProfileImporter.h"
#include "Adapters/Service/ServerClient.h"
#include "Adapters/Service/ServerSupervisor.h"
#include "Auth/AuthSession.h"
#include "Interface/L10n.h"
#include "KeyTap/HotkeyMonitor.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/Notice.h"
#include "Onboarding/OnboardingFlow.h"
#include "Onboarding/OnboardingPresence.h"
#include "Onboarding/WelcomeWindowRule.h"
#include "Platform/Session/SleepWatch.h"
#include "Platform/System/AppPaths.h"
#include "QtSupport/LocalText.h"
#include "Service/ServerNotReady.h"
#include "Settings/PermissionAnswers.h"
#include "Settings/PermissionProbePort.h"
#include "Shortcuts/LocalShortcuts.h"
#include "Support/Defaults.h"

#include <QDir>
#include <QMetaObject>
#include <algorithm>
#include <optional>

namespace zorvi::app {

// 24. Only in the local environment with a script runtime: the built-in
// server, reporting to the status line and asking the socket whether it answers.
void AppDelegate::startBuiltInServer()
{
    const auto nodePath = AppPaths::nodePath(m_setup.bundle);
    if (!m_usesBundledServer || !nodePath)
        return;
    m_supervisor = std::make_unique<ServerSupervisor>(
        ServerSupervisor::Config::standard(*nodePath, m_serverToken, builtInServerPort), m_diagnostics);
    m_supervisor->onStatus = m_alive.weakly([this](const QString& status) { setStatusLine(status); });
    m_supervisor->isHealthy = [this, token = m_alive.token()] { return token.alive() && m_server->isReady(); };
    m_supervisor->start();
    record("builtInServer");
}

// 25. A built-in server just started gets a head start; otherwise the
// socket connects once this handler has returned.
void AppDelegate::scheduleFirstConnection()
{
    later(m_supervisor ? builtInServerHeadStart : Seconds {0}, [this] { m_server->connect(); });
    record("firstConnection");
}

// 26. Once, 20 s after launch: a socket still not ready is reported; for
// the built-in server, as its supervisor deals with it.
void AppDelegate::scheduleReadinessCheck()
{
    later(readinessCheckDelay, [this] { readinessCheck(); });
    record("readinessCheck");
}

void AppDelegate::readinessCheck()
{
    if (m_server->isReady())
        return;
    if (!m_usesBundledServer) {
        // Signed out, nothing is expected to be ready.
        if (std::holds_alternative<AuthSignedOut>(m_auth->state()))
            return;
        showNotice(NoticeKind::serverNotResponding);
        return;
    }
    // Said as the supervisor does it: a slow start is waited for, not restarted.
    const ServerNotReady told = ServerNotReady::of(m_supervisor ? m_supervisor->state() : ServerWatch::State::idle);
    if (told.status)
        setStatusLine(localText(*told.status, m_settingsStore->store().cache().uiLanguage()));
    if (told.notice)
        showNotice(*told.notice);
}

// 27. After the machine wakes, the key tap starts again and the socket
// reconnects at once with its back-off reset.
void AppDelegate::observeWake()
{
    m_sleepWatch = std::make_unique<SleepWatch>();
    connect(m_sleepWatch.get(), &SleepWatch::woke, this, [this] { applicationDidWake(); });
    record("wakeObserver");
}

void AppDelegate::applicationDidWake()
{
    startHotkey();
    m_server->reconnectNow();
}

// 28. The stored shortcut set goes to the key tap, then the tap starts.
void AppDelegate::loadShortcutsAndStartTap()
{
    const ShortcutSet set = LocalShortcuts::load(*m_defaults);
    m_hotkey->install(set);
    m_settingsStore->store().setShortcuts(m_hotkey->set());
    startHotkey();
    record("shortcuts");
}

// 30. The onboarding, sign-in or permissions window, whichever the state
// calls for: onboarding that is not finished continues once someone is
// signed in (or no one needs to be); signed out without the built-in server,
// the sign-in window; otherwise the permissions window while a grant the user
// can give from it is missing.
void AppDelegate::showFirstWindow()
{
    setUpOnboarding();
    const bool signedOut = std::holds_alternative<AuthSignedOut>(m_auth->state());
    if (m_onboardingFlow && !m_onboardingFlow->isFinished()) {
        if (m_usesBundledServer || !signedOut) {
            continueOnboarding();
        } else {
            showSignInWindow();
            if (m_onboardingPresence)
                m_onboardingPresence->setWelcomeShowing(true);
        }
    } else if (WelcomeWindowRule::showsAtLaunch(m_usesBundledServer, m_auth->state())) {
        showSignInWindow();
    } else if (permissionToAskFor()) {
        showPermissionsWindow();
    }
    record("firstWindow");
}

// 31. Without the built-in server: the profile refreshes itself, and once now
// with the local profile's import when someone is signed in. The built-in
// server starts none of the three here: its socket's readiness loads the profile.
void AppDelegate::startProfileRefresh()
{
    if (m_usesBundledServer)
        return;
    m_settingsStore->startAutoRefresh();
    if (!std::holds_alternative<AuthSignedOut>(m_auth->state())) {
        m_settingsStore->store().refreshNow();
        m_importer->runIfNeeded(LocalImport::SignIn::signedIn);
    }
    record("profileRefresh");
}

// 32. The 0.5 s ticker that drives every time-out of the logic; never
// stopped, but slowed down while nothing is to be timed.
void AppDelegate::startTicker()
{
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    m_ticker = std::make_unique<RestingTicker>(
        duration_cast<milliseconds>(tickInterval), [this] { tick(); },
        [this]() -> std::optional<milliseconds> {
            if (!m_events || !m_events->atRest())
                return std::nullopt;
            const bool asksAgain = m_permissionAnswers && m_permissionAnswers->keepsAnswers();
            return duration_cast<milliseconds>(asksAgain ? restingTickInterval : quietTickInterval);
        });
    m_ticker->start();
    record("ticker");
}

// 33. What's New for a version seen for the first time.

} // namespace zorvi::app
