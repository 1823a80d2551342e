// The delegate's small entry points for other parts of the application: the
// desktop's actions, the indicator's switches and notices, and the account
// deletion's last request to the service.
#include "Shell/AppDelegate.h"

#include "Adapters/Service/ProfileClient.h"
#include "Auth/AuthSession.h"
#include "History/HistoryFeed.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "KeyTap/HotkeyMonitor.h"
#include "Launch/CommandLine.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/Notice.h"
#include "Profile/ProfileAPIError.h"

#include <qcoro/qcorotask.h>

namespace zorvi::app {

namespace {

// The service's status for the finishing request: 200 when it confirmed the deletion.
int deletionStatus(const ProfileAPIError& error)
{
    if (const auto* server = error.as<ProfileAPIError::Server>())
        return server->status;
    if (const auto* server = error.as<ProfileAPIError::ServerError>())
        return server->status;
    if (error.as<ProfileAPIError::NotFound>())
        return 404;
    return 0;
}

QCoro::Task<> finishDeletionOnService(
    std::shared_ptr<ProfileClient> client, int epoch, Diagnostics diagnostics, std::function<void(bool)> completion)
{
    int status = 200;
    try {
        co_await client->deleteAccount(epoch);
    } catch (const ProfileAPIError& error) {
        status = deletionStatus(error);
    } catch (...) {
        status = 0;
    }
    diagnostics.log("account deleted signal: finishing the delete status=" + std::to_string(status));
    completion(status == 200);
}

} // namespace

void AppDelegate::performDesktopAction(const std::string& name)
{
    if (name == CommandLine::openZorviAction)
        showMainWindow();
    else if (name == CommandLine::settingsAction)
        showSettingsWindow();
    else if (const std::vector<ShortcutHit> hits = CommandLine::talkHits(name); !hits.empty()) {
        // A desktop key binding: its press and release go where the key tap's would.
        for (const ShortcutHit& hit : hits)
            m_hotkey->activated(hit.action, hit.phase, std::nullopt);
    } else
        m_diagnostics.log("desktop action: unknown " + name);
}

void AppDelegate::setIndicatorSuppressed(bool suppressed)
{
    m_indicator->setSuppressed(suppressed);
}

void AppDelegate::indicatorPreferencesChanged()
{
    m_indicator->reloadPrefs();
}

void AppDelegate::showNotice(const Notice& notice)
{
    m_indicator->show(IndicatorState::notice(notice));
}

void AppDelegate::keyringRefused()
{
    showNotice(Notice(NoticeKind::keyringLocked));
    m_settingsStore->store().setHistoryPaused(true);
}

void AppDelegate::finishAccountDeletion(int epoch, std::function<void(bool)> completion)
{
    finishDeletionOnService(m_profileClient, epoch, m_diagnostics, std::move(completion));
}

} // namespace zorvi::app
