// What the home page's history, the correction watcher and the toasts of the
// main window reach through the delegate: the home history model over the
// store and the feed, resending a recording from the history, and the
// corrections the user made after a dictation.
#include "Shell/AppDelegate.h"

#include "Adapters/History/AppIcons.h"
#include "Adapters/History/AudioSaveDialog.h"
#include "Adapters/History/HistoryAudioCodec.h"
#include "Adapters/History/QtHistoryPlayer.h"
#include "Adapters/History/TranscriptClipboard.h"
#include "Adapters/Service/ProfileClient.h"
#include "Adapters/Service/ServerClient.h"
#include "Adapters/Typing/TypingSession.h"
#include "Auth/AuthSession.h"
#include "Command/CommandController.h"
#include "Dictation/DictationController.h"
#include "History/HistoryFeed.h"
#include "HistoryStore/HistoryStore.h"
#include "HomeHistory/HomeHistoryModel.h"
#include "Indicator/IndicatorState.h"
#include "IndicatorPanel/Panel/IndicatorPanel.h"
#include "Interface/L10n.h"
#include "Models/SettingsStoreObject.h"
#include "Notices/Notice.h"
#include "Onboarding/GettingStartedMemory.h"
#include "Output/CorrectionPair.h"
#include "Platform/Clipboard/Clipboard.h"
#include "Platform/System/InstalledApps.h"
#include "Platform/System/SessionDesktopEntries.h"
#include "QtSupport/MainQueue.h"

#include <QThreadPool>
#include <QTimeZone>
#include <QTimer>
#include <qcoro/qcorotask.h>

namespace zorvi::app {

namespace {

QCoro::Task<> sendCorrectionsToService(std::shared_ptr<ProfileClient> client, std::vector<CorrectionPair> pairs,
    std::string appId, std::function<void(std::vector<RecentItem>)> learned)
{
    std::vector<RecentItem> items;
    try {
        items = co_await client->sendCorrections(std::move(pairs), std::move(appId));
    } catch (...) {
        // A failed upload is dropped: the user corrects again next time.
        co_return;
    }
    learned(std::move(items));
}

} // namespace

// Part of step 15: the home page's history over the store and feed just made.
void AppDelegate::makeHomeHistory()
{
    const auto token = m_alive.token();
    m_home = &m_settingsStore->store().home();
    m_home->setCollaborators(HomeHistoryModel::Collaborators {
        .now = m_setup.now,
        .calendar = HistoryCalendar {QTimeZone::systemTimeZoneId().toStdString()},
        .checklistMemory = GettingStartedMemory::inDefaults(m_defaults),
        .players = std::make_shared<QtHistoryPlayers>(m_m4aCodec, m_diagnostics),
        .clipboard = std::make_shared<TranscriptClipboard>(m_typing->clipboard()),
        .saving = std::make_shared<AudioSaveDialog>(),
        .codec = std::make_shared<HistoryAudioCodec>(m_encoder, m_m4aCodec, m_diagnostics),
        .background = [](std::function<void()> work) { QThreadPool::globalInstance()->start(std::move(work)); },
        .onMain = postToMain,
        .repeat =
            [this](Seconds interval, std::function<void()> tick) {
                auto* timer = new QTimer(this);
                timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
                connect(timer, &QTimer::timeout, timer, std::move(tick));
                timer->start();
                return std::function<void()>([timer = QPointer<QTimer>(timer)] {
                    if (timer) {
                        timer->stop();
                        timer->deleteLater();
                    }
                });
            },
    });
    m_home->setStore(m_historyStore);
    m_home->setFeed(m_historyFeed);
    m_home->setMode([this, token] { return token.alive() ? localStorageMode() : std::nullopt; });
    m_home->setAccount([this, token] {
        return token.alive() ? m_settingsStore->store().accountUserId() : std::optional<std::string>();
    });
    m_home->setShowToast(m_alive.weakly(
        [this](const std::string& title, const std::optional<std::string>& hint, const std::vector<std::string>& keys) {
            m_settingsStore->store().show(Toast {uuidGenerator()(), title, {}, true, hint, keys});
        }));
    m_home->setIsShowing([this, token] {
        // The main window is not built yet: the home page counts as showing while
        // the store's page is home, so that the list stays current.
        return token.alive() && m_settingsStore->store().page() == MainPage::home;
    });
    m_home->setOnResend(m_alive.weakly(
        [this](const RetryTarget& target, const AppContext& context) { resendFromHistory(target, context); }));
    m_historyStore->setOnChange(m_alive.weakly([this] { m_home->historyChanged(); }));
    // The rows' application icons, looked up on the desktop once per application.
    m_settingsStore->setAppIcons(new AppIcons(m_settingsStore.get()));
    // The applications the add sheet of the styles page offers, with those icons.
    // They are read off the main thread when first asked for; the sheet is drawn again once they are in.
    m_settingsStore->setInstalledApps([store = m_settingsStore.get()] {
        if (const auto entries = SessionDesktopEntries::ifRead())
            return InstalledApps::of(*entries);
        SessionDesktopEntries::whenRead(store, [store] { Q_EMIT store->installedAppsChanged(); });
        return std::vector<InstalledApps::App> {};
    });
}

void AppDelegate::resendFromHistory(const RetryTarget& target, const AppContext& context)
{
    if (!m_usesBundledServer && std::holds_alternative<AuthSignedOut>(m_auth->state())) {
        showNotice(NoticeKind::signInFirst);
        return;
    }
    m_server->connectIfIdle();
    m_controller->resendFromHistory(target, context);
}

void AppDelegate::showToastKey(K key)
{
    SettingsStore& store = m_settingsStore->store();
    store.showText(std::string(L10n::t(key, store.lang())));
}

bool AppDelegate::indicatorIdle() const
{
    return (!m_controller || m_controller->state() == DictationController::State::idle)
        && (!m_command || !m_command->isActive());
}

void AppDelegate::sendLearnedCorrections(const std::vector<CorrectionPair>& pairs, const std::string& appId)
{
    if (!m_profileClient)
        return;
    sendCorrectionsToService(m_profileClient, pairs, appId, m_alive.weakly([this](std::vector<RecentItem> items) {
        if (items.empty())
            return;
        if (indicatorIdle())
            m_indicator->show(IndicatorState::learned(items.front().from, items.front().to));
        m_settingsStore->store().load();
    }));
}

} // namespace zorvi::app
