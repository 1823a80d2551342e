// Software updates and What's New in the running application: the updater
// made with the engine's callbacks, its restart held until nothing would be
// lost, and the release card shown once after an update.
#include "Shell/AppDelegate.h"

#include "Adapters/Typing/TextInserter.h"
#include "Command/CommandController.h"
#include "Dictation/DictationController.h"
#include "Kit/Theme/AppTheme.h"
#include "Models/SettingsStoreObject.h"
#include "QtSupport/AppLog.h"
#include "SettingsStore/SettingsStore.h"
#include "Shell/AppUpdater.h"
#include "Shell/WhatsNewLaunch.h"
#include "Transform/TransformRunner.h"
#include "Tray/MainMenu.h"
#include "Tray/MenuBar.h"
#include "Updates/UpdateStatus.h"
#include "Updates/WhatsNewTracker.h"
#include "Windows/WhatsNewWindow.h"

namespace zorvi::app {

bool AppDelegate::isIdle() const
{
    return m_controller && m_controller->state() == DictationController::State::idle
        && !(m_command && m_command->isActive()) && !(m_inserter && m_inserter->pendingSaved())
        && !(m_transforms && m_transforms->isRunning());
}

// Part of step 23: the updater over the service's network access; a "check
// now" and a restart both wait for idle.
void AppDelegate::makeUpdater()
{
    m_updater = AppUpdater::standard(m_setup.bundle, m_setup.arguments, m_networkAccess.get());
    connect(m_updater.get(), &AppUpdater::statusChanged, this,
        [this](const UpdateStatus& status) { updateStatusChanged(status); });
    updateStatusChanged(m_updater->status());
    const auto checkNow = m_alive.weakly([this] { m_updater->checkNow(isIdle()); });
    m_settingsStore->store().onRestartNow = m_alive.weakly([this] { m_updater->restartNow(isIdle()); });
    if (m_menuBar) {
        m_menuBar->onRestartUpdate = m_alive.weakly([this] { m_updater->restartNow(isIdle()); });
        m_menuBar->setOnCheckForUpdates(checkNow);
    }
    if (m_mainMenu)
        m_mainMenu->setOnCheckForUpdates(checkNow);
}

void AppDelegate::updateStatusChanged(const UpdateStatus& status)
{
    m_settingsStore->store().setUpdateStatus(status);
    if (m_menuBar)
        m_menuBar->setUpdateStatus(status);
    // The debug switch restarts into a ready update as soon as the application is idle.
    if (m_updater->debug().restartWhenReady && status.isReady())
        QMetaObject::invokeMethod(
            this, m_alive.weakly([this] { m_updater->restartNow(isIdle()); }), Qt::QueuedConnection);
}

// 33. The release card is due once per version, after the start settles.
void AppDelegate::checkWhatsNew()
{
    m_whatsNew = std::make_unique<WhatsNewTracker>(*m_defaults, AppLog::updates());
    if (m_whatsNew->check(WhatsNewLaunch::forThisProcess(m_setup.bundle)) == WhatsNewTracker::Outcome::due)
        later(Seconds {1.0}, [this] { showWhatsNewIfIdle(); });
    record("whatsNew");
}

void AppDelegate::showWhatsNewIfIdle()
{
    if (!m_whatsNew || !m_controller)
        return;
    m_whatsNew->showIfIdle(isIdle(), signInOrOnboardingVisible(), [this](const WhatsNewEntry& entry) {
        if (!m_whatsNewWindow)
            m_whatsNewWindow = std::make_unique<WhatsNewWindow>();
        m_whatsNewWindow->show(
            entry, m_settingsStore->store().lang(), m_theme ? m_theme->appearance() : Appearance::light);
    });
}

} // namespace zorvi::app
