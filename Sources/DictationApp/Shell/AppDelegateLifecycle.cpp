// The application's life: a later start, activation, launch at login, edited
// shortcuts, changed settings and the end of the process.
#include "Shell/AppDelegate.h"
#include "Shell/AppUpdater.h"

#include "Adapters/Service/ServerSupervisor.h"
#include "Audio/MuteController.h"
#include "DataExport/ExportReadyWatch.h"
#include "HistoryStore/HistoryQueue.h"
#include "HistoryStore/HistoryStore.h"
#include "HistoryStore/HistorySync.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "KeyTap/HotkeyMonitor.h"
#include "Launch/CommandLine.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/Notice.h"
#include "Platform/System/LaunchAtLogin.h"
#include "QtSupport/LocalText.h"
#include "Settings/UserSettings.h"
#include "Shortcuts/LocalShortcuts.h"
#include "Support/Defaults.h"
#include "Support/Overloaded.h"

namespace zorvi::app {

void AppDelegate::handleArguments(const std::vector<std::string>& arguments)
{
    std::visit(Overloaded {
                   [this](const CommandLine::Reopen&) { applicationShouldHandleReopen(); },
                   [this](const CommandLine::OpenUrl& open) { handleUrl(QUrl(QString::fromStdString(open.url))); },
                   [this](const CommandLine::DesktopAction& action) { performDesktopAction(action.name); },
               },
        CommandLine::request(arguments));
}

bool AppDelegate::applicationShouldHandleReopen()
{
    if (!signInOrOnboardingVisible())
        showMainWindow();
    return false;
}

void AppDelegate::applicationDidBecomeActive()
{
    refreshSystemState();
    SettingsStore& store = m_settingsStore->store();
    store.raisePermissionTick();
    store.refreshNow();
    store.reloadAccount();
    if (m_exportWatch)
        m_exportWatch->check();
}

bool AppDelegate::loginEnabled() const
{
    return m_setup.launchAtLogin && m_setup.launchAtLogin->isEnabled();
}

void AppDelegate::refreshSystemState()
{
    m_settingsStore->store().setLoginEnabled(loginEnabled());
}

void AppDelegate::toggleLogin()
{
    if (!m_setup.launchAtLogin)
        return;
    const bool on = !loginEnabled();
    if (on && !m_setup.launchAtLogin->canSwitchOn())
        showNotice(Notice::loginChangeFailed(localText(K::launchAtLoginNeedsInstall, m_settingsStore->store().lang()).toStdString()));
    else if (const auto failure = m_setup.launchAtLogin->setEnabled(on))
        showNotice(Notice::loginChangeFailed(failure->toStdString()));
    // Whatever happened, the switch shows the entry as it is now.
    m_settingsStore->store().setLoginEnabled(loginEnabled());
}

void AppDelegate::applyShortcuts(const ShortcutSet& set)
{
    LocalShortcuts::saveChosen(set, *m_defaults);
    if (set == m_hotkey->set())
        return;
    m_hotkey->install(set);
    m_settingsStore->store().setShortcuts(set);
    // The status line names the talk key.
    refreshStatus();
}

// While a shortcut is being recorded no shortcut may fire: the tap matches an empty set.
void AppDelegate::recordShortcut(bool recording)
{
    // What is recorded is what the tap sees, so the recorder reads the tap's own keys.
    m_hotkey->setForwardInputs(recording);
    m_hotkey->install(recording ? ShortcutSet {} : m_settingsStore->store().shortcuts());
}

void AppDelegate::settingsChanged(const UserSettings& settings)
{
    if (const auto adopted = LocalShortcuts::adoptProfileKeys(settings.hotkey, settings.commandKey, *m_defaults)) {
        m_hotkey->install(*adopted);
        m_settingsStore->store().setShortcuts(*adopted);
    }
    // The menus, the indicator and View Changes take the interface language with their windows.
    m_indicator->setLang(m_settingsStore->store().lang());
    if (m_historyStore)
        m_historyStore->tick();
    if (m_historySync)
        m_historySync->settingsChanged();
    refreshStatus();
}

void AppDelegate::applicationWillTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_ticker)
        m_ticker->stop();
    // Outputs silenced for a dictation get their volume back.
    if (m_muting)
        m_muting->dictationEnded();
    if (m_supervisor)
        m_supervisor->stop();
    if (m_hotkey)
        m_hotkey->stop();
    flushHistory();
    // A ready update takes the place of this version for the next start.
    if (m_updater)
        m_updater->applicationWillTerminate();
    m_diagnostics.log("application: terminating");
}

void AppDelegate::flushHistory()
{
    // Writes already queued reach the disk before the process ends, unless
    // they wait on something that does not answer.
    const auto limit = std::chrono::duration_cast<std::chrono::milliseconds>(quitWaitLimit);
    if (m_historyIo && !m_historyIo->drain(limit)) {
        m_leftWorkWaiting = true;
        m_diagnostics.log("application: history writes still waiting after " + std::to_string(limit.count() / 1000)
            + " s; quitting without them");
    }
}

} // namespace zorvi::app
