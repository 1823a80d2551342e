/*
 * Ties an update source to the application's idle state. The constructor checks the start
 * condition, makes the source, gives it a listener and starts it. When the source reports a ready
 * update, its install callback is kept in m_installNow, and from then on a set callback is what
 * marks an update as installable. Requests from checkNow and restartNow go through m_gate, which
 * either lets them install at once or holds them until restartWhenIdle, called on a timer, finds
 * the application idle. Without a source the requests do nothing.
 */
#include "Shell/AppUpdater.h"

#include "Adapters/Updates/ReplacedExecutableWatch.h"
#include "Adapters/Updates/SelfUpdate.h"
#include "Platform/System/BundleInfo.h"
#include "QtSupport/AppLog.h"
#include "Shell/Relauncher.h"
#include "Updates/AppVersion.h"
#include "Updates/UpdaterSetup.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QUrl>

namespace zorvi::app {

namespace {

// A null error means the cycle ended without one. A domain "feed" with code 7 gives "feed 7".
std::string updateErrorText(const UpdateError* error)
{
    return error ? error->domain + " " + std::to_string(error->code) : std::string("none");
}

bool relaunchAfterThisProcess(const std::filesystem::path& executable)
{
    return Relauncher::relaunchAfterThisProcess(QString::fromStdString(executable.string()));
}

// The quit is queued, so the update source that calls this returns to the event loop before the
// application begins to close.
void quitForUpdate()
{
    // The delegate's termination handler runs as for any quit.
    QMetaObject::invokeMethod(QCoreApplication::instance(), &QCoreApplication::quit, Qt::QueuedConnection);
}

// The generic cache location carries no application name of its own, so the name is added here:
// with ~/.cache the folder is ~/.cache/Zorvi/updates.
std::filesystem::path updateStagingFolder()
{
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString())
        / "Zorvi" / "updates";
}

} // namespace

AppUpdater::AppUpdater(Config config, SourceFactory makeSource, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
{
    m_config.updateLog.log("update: launched " + m_config.version + " build " + m_config.build);
    // Only a source that fetches a feed has its key and address checked; for a watched executable,
    // being an installed application is enough.
    const bool mayStart = m_config.fetchesFeed
        ? UpdaterSetup::canStart(m_config.isAppBundle, m_config.publicKey, m_config.feedURL)
        : m_config.isAppBundle;
    if (!mayStart) {
        m_config.diagnostics.log(
            "updates: not started: not an installed application with an update key and an allowed feed");
        // Returning here leaves m_source null, so isStarted() stays false and later calls to
        // checkNow or applicationWillTerminate have no effect.
        return;
    }
    m_source = makeSource ? makeSource() : nullptr;
    if (!m_source) {
        m_config.diagnostics.log("updates: not started: no way to update this installation");
        return;
    }
    // The listener is set before the start, so that nothing the source reports while starting is
    // missed.
    listen();
    m_config.diagnostics.log("updates: updater started");
    m_source->start(m_config.debug.checkInBackground);
}

AppUpdater::~AppUpdater() = default;

std::unique_ptr<AppUpdater> AppUpdater::standard(const BundleInfo& bundle, const std::vector<std::string>& arguments,
    QNetworkAccessManager* network, QObject* parent)
{
    const InstallLocation& location = InstallLocation::running();
    Config config;
    config.feedURL = bundle.string(BundleInfo::updateFeedKey);
    config.publicKey = bundle.string(BundleInfo::updatePublicKeyKey);
    // Needs the feed address, so it comes after feedURL is read from the bundle.
    config.debug = UpdateDebug::from(config.feedURL, arguments);
    config.isAppBundle = location.isAppBundle();
    config.fetchesFeed = location.kind == InstallLocation::Kind::selfManaged;
    config.version = bundle.shortVersion().value_or("dev");
    config.build = bundle.string(BundleInfo::buildKey).value_or("?");
    config.diagnostics = AppLog::diagnostics();
    config.updateLog = AppLog::updates();

    const auto running = AppVersion::parse(config.version);
    // The factory runs inside the constructor, after config has been moved away, so it captures
    // its own copies of the feed, key and log. A null result makes the constructor log the reason
    // and leave the updater not started.
    auto makeSource = [location, running, network, feed = config.feedURL, key = config.publicKey,
                          log = config.updateLog]() -> std::unique_ptr<UpdateSource> {
        // A version that does not parse cannot be compared with a feed's.
        if (!running)
            return nullptr;
        if (location.kind == InstallLocation::Kind::selfManaged) {
            SelfUpdate::Config self;
            // Strict parsing leaves a malformed address as an invalid QUrl instead of letting Qt
            // repair it into a different one.
            self.feed = QUrl(QString::fromStdString(feed.value_or(std::string())), QUrl::StrictMode);
            self.publicKey = UpdaterSetup::publicKey(key.value_or(std::string())).value_or(Bytes {});
            self.running = *running;
            self.root = location.root;
            self.executableName = location.executable.filename().string();
            self.staging = updateStagingFolder();
            self.network = network;
            self.diagnostics = log;
            self.relaunch = relaunchAfterThisProcess;
            self.terminate = quitForUpdate;
            return std::make_unique<SelfUpdate>(std::move(self));
        }
        // The installation is not self-managed here, so the source gets no feed, key, staging
        // folder or network, only the executable to watch and the version now running.
        ReplacedExecutableWatch::Config watch;
        watch.executable = location.executable;
        watch.running = *running;
        watch.diagnostics = AppLog::diagnostics();
        watch.relaunch = relaunchAfterThisProcess;
        watch.terminate = quitForUpdate;
        return std::make_unique<ReplacedExecutableWatch>(std::move(watch));
    };
    return std::make_unique<AppUpdater>(std::move(config), std::move(makeSource), parent);
}

void AppUpdater::listen()
{
    UpdateSource::Listener listener;
    listener.ready = [this](const std::string& version, std::function<void()> installNow) {
        // Stored before the signal goes out, so that a slot which answers by calling restartNow
        // already finds the callback.
        m_installNow = std::move(installNow);
        m_status = UpdateStatus::ready(version);
        m_config.updateLog.log("update: status ready " + version);
        Q_EMIT statusChanged(m_status);
    };
    // Finding an update changes no status; that waits for ready, when there is something to
    // install. The kind of check only decides which log gets the line.
    listener.found = [this](const std::string& version, UpdateCheckKind kind) {
        if (kind == UpdateCheckKind::user)
            m_config.updateLog.log("update: update " + version + " found, fetching it for the user's check");
        else
            m_config.diagnostics.log("updates: " + version + " found, not shown (background)");
    };
    listener.cycleFinished = [this](UpdateCheckKind kind, const UpdateError* error) {
        m_config.updateLog.log("update: cycle finished check=" + std::to_string(static_cast<long>(kind))
            + " status=" + m_status.logText() + " error=" + updateErrorText(error));
    };
    // An aborted cycle and a failed download are only logged: m_status and an install callback
    // kept from earlier stay as they are.
    listener.aborted = [this](const UpdateError& error) {
        m_config.updateLog.error(
            "update: aborted domain=" + error.domain + " code=" + std::to_string(error.code) + " " + error.detail);
    };
    listener.downloadFailed = [this](const std::string& version, const UpdateError& error) {
        m_config.updateLog.error("update: install refused " + version + " domain=" + error.domain
            + " code=" + std::to_string(error.code) + " " + error.detail);
    };
    m_source->setListener(std::move(listener));
}

void AppUpdater::checkNow(bool isIdle)
{
    if (!m_source)
        return;
    if (m_installNow) {
        // An update is downloaded: installing relaunches, so it waits for idle
        // like every other restart instead of cutting a dictation short.
        m_config.diagnostics.log("updates: installing the downloaded update (user asked)");
        restartNow(isIdle);
        return;
    }
    // Reached only when a new check begins; a request to install a downloaded update returns above
    // without bringing the application forward.
    if (m_config.activate)
        m_config.activate();
    m_source->check(UpdateCheckKind::user);
}

void AppUpdater::restartNow(bool isIdle)
{
    if (!m_installNow)
        return;
    // The gate answers true when the install may go ahead now. Otherwise it keeps the request, and
    // restartWhenIdle carries it out later.
    if (m_gate.request(isIdle))
        install();
    else
        m_config.diagnostics.log("updates: restart queued until idle");
}

// Does not ask the gate itself, so a caller that must not interrupt work has to pass it first, as
// restartNow and restartWhenIdle do.
void AppUpdater::install()
{
    if (!m_installNow)
        return;
    m_config.diagnostics.log("updates: installing and relaunching");
    m_installNow();
}

void AppUpdater::restartWhenIdle(bool isIdle, double uptime)
{
    // The debounce comes first because it must see every tick to measure the idle time; the gate
    // is asked only once it agrees. With a 1.0 s debounce and idle from uptime 20.0, the tick at
    // 20.5 is too early and the one at 21.0 can install.
    if (m_restartIdle.update(isIdle, uptime) && m_gate.becameIdle())
        install();
}

void AppUpdater::applicationWillTerminate()
{
    // Without a ready update the quit leaves the source alone.
    if (m_source && m_installNow)
        m_source->installOnQuit();
}

} // namespace zorvi::app
