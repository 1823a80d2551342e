#pragma once

#include "Service/ServerProcessPort.h"
#include "Service/ServerWatch.h"
#include "Support/Clock.h"
#include "Support/Diagnostics.h"

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <functional>
#include <optional>
#include <string>

namespace zorvi::app {

// Runs the built-in copy of the speech service as a child process: clears
// away servers left over from earlier runs, appends the output to a rotated
// log, and is the process its `ServerWatch` looks at, ends, kills and
// launches again (a slow start on a loaded machine is waited for; a hung
// server is replaced). The log, the profiles folder and whatever the server
// writes are private to the user (the child runs under umask 077). Main thread only.
class ServerSupervisor final : public QObject, private ServerProcessPort {
    Q_OBJECT

public:
    struct Config {
        QString nodePath;
        // Holds "server.mjs"; the server's working folder.
        QString serverDir;
        std::string token;
        int port {0};
        QString pidFile;
        QString logFile;
        QString profilesDir;

        // The application's own layout: "server" and "profiles" in the
        // application-support folder with "server.pid" beside them, and
        // "server.log" in the logs folder.
        static Config standard(const QString& nodePath, std::string token, int port = 4320);
    };

    // Runs `work` after `delay` on the main thread.
    using After = std::function<void(Seconds delay, std::function<void()> work)>;

    struct Timing {
        // The first look after a launch; later looks come later.
        Seconds healthCheck {15.0};
        // Leftover servers get this long to let go of the port after SIGTERM.
        Seconds sweepPause {0.5};
        // A server asked to end that has not is killed this long after.
        Seconds killGrace {5.0};
    };

    // The real clock, main-queue timers and the real delays.
    ServerSupervisor(Config config, Diagnostics diagnostics, QObject* parent = nullptr);
    ServerSupervisor(
        Config config, Diagnostics diagnostics, Now now, After after, Timing timing, QObject* parent = nullptr);
    ~ServerSupervisor() override;

    std::function<void(const QString&)> onStatus;
    std::function<bool()> isHealthy;

    void start();
    // For good: a later exit of the server neither reports nor restarts.
    void stop();

    // The running server's process id, if one runs.
    std::optional<qint64> serverProcessId() const;
    // What the supervisor does with the server.
    ServerWatch::State state() const { return m_watch.state(); }

private:
    void stopStaleServers();
    void rotateLog();
    void exited(int code);
    void report(const QString& status);
    // The running server's process id, for a look at it.
    std::optional<int> runningId() const;

    void launch() override;
    bool answers() override;
    bool listens() override;
    std::optional<Seconds> cpuTime() override;
    void terminate() override;
    void kill() override;

    Config m_config;
    Diagnostics m_diagnostics;
    Timing m_timing;
    QPointer<QProcess> m_process;
    bool m_stopping {false};
    ServerWatch m_watch;
};

} // namespace zorvi::app
