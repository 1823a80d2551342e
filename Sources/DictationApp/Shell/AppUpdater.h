#pragma once

#include "Adapters/Updates/UpdateSource.h"
#include "Platform/System/InstallLocation.h"
#include "Support/Diagnostics.h"
#include "Updates/IdleDebounce.h"
#include "Updates/RestartGate.h"
#include "Updates/UpdateDebug.h"
#include "Updates/UpdateStatus.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;

namespace zorvi::app {

class BundleInfo;

// The application's side of software updates: starts an update source only
// when the start condition holds, publishes the update status, and installs a
// ready update (which relaunches) only when the user asks or, for a queued
// request, once the application has been idle for a second. Every request to
// install, the user's "check now" included, passes the idle gate, so that an
// update never ends a dictation or a pending clipboard restore. Main thread only.
class AppUpdater final : public QObject {
    Q_OBJECT

public:
    struct Config {
        UpdateDebug debug;
        // Whether this is an installed application rather than a build folder.
        bool isAppBundle {false};
        // Whether the source fetches a feed, which needs the key and an
        // allowed feed address; watching a package-managed install for a
        // replaced executable fetches nothing and needs neither.
        bool fetchesFeed {true};
        std::optional<std::string> publicKey;
        std::optional<std::string> feedURL;
        // "dev" and "?" when the bundle gives none.
        std::string version {"dev"};
        std::string build {"?"};
        Diagnostics diagnostics;
        Diagnostics updateLog;
        // Brings the application to the front for a user's check; none = nothing.
        std::function<void()> activate;
    };

    // Makes the source once the start condition holds; none = not started.
    using SourceFactory = std::function<std::unique_ptr<UpdateSource>()>;

    AppUpdater(Config config, SourceFactory makeSource, QObject* parent = nullptr);
    ~AppUpdater() override;

    // This process's updater: the bundle's feed and key, the install's
    // location (self-managed or owned by the distribution), the cache folder
    // for staging, and the relaunch helper.
    static std::unique_ptr<AppUpdater> standard(const BundleInfo& bundle, const std::vector<std::string>& arguments,
        QNetworkAccessManager* network, QObject* parent = nullptr);

    const UpdateStatus& status() const { return m_status; }
    bool isStarted() const { return m_source != nullptr; }
    const UpdateDebug& debug() const { return m_config.debug; }
    const RestartGate& gate() const { return m_gate; }

    // The user's check for updates. With an update already downloaded it
    // installs through the idle gate; otherwise it checks the feed now.
    void checkNow(bool isIdle);
    // The user's or the debug switch's request to restart into the update.
    void restartNow(bool isIdle);
    // Installs and relaunches when an update is ready.
    void install();
    // One step of the 0.5 s tick: a queued restart happens once the
    // application has been idle for at least a second. `uptime` in seconds.
    void restartWhenIdle(bool isIdle, double uptime);
    // The process is quitting: a ready self-managed update is put in place
    // for the next start.
    void applicationWillTerminate();

Q_SIGNALS:
    void statusChanged(const zorvi::UpdateStatus& status);

private:
    void listen();

    Config m_config;
    std::unique_ptr<UpdateSource> m_source;
    UpdateStatus m_status;
    std::function<void()> m_installNow;
    RestartGate m_gate;
    IdleDebounce m_restartIdle {1.0};
};

} // namespace zorvi::app
