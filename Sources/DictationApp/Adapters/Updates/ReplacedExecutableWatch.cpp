/*
 * Polls the executable on disk and, once a newer version stands in its place, offers a relaunch
 * into it. The timer and outside callers both go through `check`, which first compares the file's
 * identity with the one taken at construction, and only for a changed file compares the shipped
 * version with the running one.
 */
#include "Adapters/Updates/ReplacedExecutableWatch.h"

#include "Platform/System/BundleInfo.h"

#include <sys/stat.h>

namespace zorvi::app {

// `identity` reads `m_config`, so the header must keep `m_config` declared before `m_started`.
ReplacedExecutableWatch::ReplacedExecutableWatch(Config config, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_started(identity())
{
    connect(&m_timer, &QTimer::timeout, this, [this] { check(UpdateCheckKind::background); });
}

std::optional<ReplacedExecutableWatch::FileIdentity> ReplacedExecutableWatch::identity() const
{
    struct stat status { };
    if (::stat(m_config.executable.c_str(), &status) != 0)
        return std::nullopt;
    // A rename over the path changes the inode, a rewrite in place the time, kept in nanoseconds:
    // 2 s and 5 ns give 2'000'000'005.
    return FileIdentity {status.st_dev, status.st_ino,
        static_cast<long long>(status.st_mtim.tv_sec) * 1'000'000'000LL + status.st_mtim.tv_nsec};
}

void ReplacedExecutableWatch::start(bool checkInBackground)
{
    m_timer.start(m_config.interval);
    if (checkInBackground)
        check(UpdateCheckKind::background);
}

void ReplacedExecutableWatch::check(UpdateCheckKind kind)
{
    if (m_ready)
        return;
    const auto now = identity();
    // Mid-replacement the file may be missing for a moment: look again later.
    if (!now || now == m_started) {
        if (m_listener.cycleFinished)
            m_listener.cycleFinished(kind, nullptr);
        return;
    }
    const BundleInfo info
        = BundleInfo::fromFile(QString::fromStdString((m_config.executable.parent_path() / "Info.json").string()));
    const auto shipped = info.shortVersion();
    const auto version = shipped ? AppVersion::parse(*shipped) : std::nullopt;
    // An equal version, such as a rebuild, is no update. `m_started` stays as it was, so the next
    // check reads Info.json again and notices one that arrives after the executable.
    if (!version || *version <= m_config.running) {
        if (m_listener.cycleFinished)
            m_listener.cycleFinished(kind, nullptr);
        return;
    }
    // Set before the listener is told, so a check made from within its callbacks returns at once.
    m_ready = true;
    m_timer.stop();
    m_config.diagnostics.log("updates: the executable was replaced by version " + *shipped);
    if (m_listener.found)
        m_listener.found(*shipped, kind);
    if (m_listener.ready) {
        m_listener.ready(*shipped, [this] {
            if (!m_config.relaunch || !m_config.relaunch(m_config.executable)) {
                m_config.diagnostics.error("update: relaunch could not start");
                return;
            }
            if (m_config.terminate)
                m_config.terminate();
        });
    }
    if (m_listener.cycleFinished)
        m_listener.cycleFinished(kind, nullptr);
}

} // namespace zorvi::app
