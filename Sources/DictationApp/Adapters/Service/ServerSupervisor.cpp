/*
 * Keeps a child process running `server.mjs` and tells the owner, through `onStatus`, what becomes
 * of it. `start` sweeps away leftover servers before it starts the watch, which works the process
 * through the `ServerProcessPort` overrides at the end. The child's signals flow the other way,
 * reaching the watch as `launched` and `exited`. `m_process` is the current child, and signals
 * from a replaced one are dropped. `m_stopping` is set before a deliberate end, so that the exit
 * that follows is not reported as a failure.
 */
#include "Adapters/Service/ServerSupervisor.h"

#include "Platform/System/AppPaths.h"
#include "Platform/System/ProcessTable.h"
#include "QtSupport/LocalFile.h"
#include "Service/ServerSupervisorPolicy.h"
#include "Support/FileContents.h"
#include "Support/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace zorvi::app {

namespace {

// The exit status that `exited` takes to mean that another program holds the port.
constexpr int portTakenStatus {3};

// A process id is a few digits; anything longer is not the server's.
constexpr std::size_t largestPidFile = 64;

std::optional<int> pidFromFile(const QString& path)
{
    const std::optional<QByteArray> bytes = LocalFile::read(path, largestPidFile);
    if (!bytes)
        return std::nullopt;
    return ServerSupervisorPolicy::processId(bytes->toStdString());
}

} // namespace

ServerSupervisor::Config ServerSupervisor::Config::standard(const QString& nodePath, std::string token, int port)
{
    const QDir support(AppPaths::supportDir());
    return {nodePath, support.filePath(QStringLiteral("server")), std::move(token), port,
        support.filePath(QStringLiteral("server.pid")),
        QDir(AppPaths::logsDir()).filePath(QStringLiteral("server.log")), support.filePath(QStringLiteral("profiles"))};
}

ServerSupervisor::ServerSupervisor(Config config, Diagnostics diagnostics, QObject* parent)
    : ServerSupervisor(std::move(config), std::move(diagnostics), systemNow(), {}, Timing {}, parent)
{ }

// The members are initialised in the order of their declaration, `m_watch` last, so `diagnostics`
// is copied for this class before the watch takes it by move. An empty `after` selects Qt timers.
ServerSupervisor::ServerSupervisor(
    Config config, Diagnostics diagnostics, Now now, After after, Timing timing, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_diagnostics(diagnostics)
    , m_timing(timing)
    , m_watch(*this, std::move(diagnostics), std::move(now),
          after ? std::move(after) : After([this](Seconds delay, std::function<void()> work) {
              const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(delay);
              // With `this` as the context object, a timer still pending when the supervisor is
              // destroyed never runs its work. The cast above gives whole milliseconds, so 0.5 s
              // waits 500 ms.
              QTimer::singleShot(ms, this, std::move(work));
          }),
          ServerWatch::Timing {timing.healthCheck, timing.killGrace})
{
    m_watch.onEnding = [this] { report(QString::fromUtf8("Server not answering — restarting it…")); };
}

ServerSupervisor::~ServerSupervisor()
{
    m_stopping = true;
    m_watch.stop();
    if (m_process) {
        // Disconnected first, or the exit awaited below would call `exited` on an object that is
        // being destroyed.
        m_process->disconnect(this);
        m_process->terminate();
        // QProcess kills what is still running when it is destroyed.
        if (!m_process->waitForFinished(2000))
            m_diagnostics.error("server supervisor: the server did not end when asked; it is killed");
    }
}

void ServerSupervisor::report(const QString& status)
{
    if (onStatus)
        onStatus(status);
}

void ServerSupervisor::start()
{
    m_stopping = false;
    stopStaleServers();
    m_watch.start();
}

void ServerSupervisor::stop()
{
    // Set before the server is asked to end, because `exited` reads it when the process finishes,
    // after this method has returned.
    m_stopping = true;
    m_watch.stop();
    if (m_process && m_process->state() != QProcess::NotRunning)
        m_process->terminate();
}

std::optional<qint64> ServerSupervisor::serverProcessId() const
{
    if (!m_process || m_process->state() == QProcess::NotRunning)
        return std::nullopt;
    return m_process->processId();
}

// An id of 0, which `QProcess` gives when it has no process, becomes none here, so the process
// table is never asked about it.
std::optional<int> ServerSupervisor::runningId() const
{
    const auto pid = serverProcessId();
    return pid && *pid > 0 ? std::optional<int>(static_cast<int>(*pid)) : std::nullopt;
}

// Candidates come from the process id file and from whoever listens on the port, each id once: a
// file with 812 and listeners 812 and 950 give 812, 950. The file's number may since have passed
// to an unrelated process, so a candidate is signalled only when its command line and working
// folder pass the policy's test.
void ServerSupervisor::stopStaleServers()
{
    std::vector<int> candidates;
    if (const auto pid = pidFromFile(m_config.pidFile))
        candidates.push_back(*pid);
    for (const int pid : ProcessTable::listeners(m_config.port)) {
        if (std::find(candidates.begin(), candidates.end(), pid) == candidates.end())
            candidates.push_back(pid);
    }

    const std::string serverDir = QDir::cleanPath(m_config.serverDir).toStdString();
    const int own = ProcessTable::ownId();
    bool signalled = false;
    for (const int pid : candidates) {
        if (pid == own)
            continue;
        const std::string command = ProcessTable::commandLine(pid).toStdString();
        const std::string folder = ProcessTable::workingFolder(pid).toStdString();
        // A foreign program on the port is not ours to stop.
        if (ServerSupervisorPolicy::isStaleServer(command, folder, serverDir) && ProcessTable::terminate(pid))
            signalled = true;
    }
    // Blocks the main thread, but only when a server was really signalled; the port may stay taken
    // until that server has exited.
    if (signalled)
        std::this_thread::sleep_for(m_timing.sweepPause);
    QFile::remove(m_config.pidFile);
}

void ServerSupervisor::rotateLog()
{
    const QFileInfo log(m_config.logFile);
    if (!log.exists() || !ServerSupervisorPolicy::shouldRotateLog(static_cast<std::uintmax_t>(log.size())))
        return;
    // One older log is kept. It is removed first because `QFile::rename` does not overwrite an
    // existing file.
    const QString older = log.dir().filePath(QStringLiteral("server.1.log"));
    QFile::remove(older);
    QFile::rename(m_config.logFile, older);
}

void ServerSupervisor::launch()
{
    if (!QFileInfo::exists(QDir(m_config.serverDir).filePath(QStringLiteral("server.mjs")))) {
        report(QString::fromUtf8("Server files missing — run make install-service (make run does it)"));
        return;
    }

    auto* child = new QProcess(this);
    child->setProgram(m_config.nodePath);
    child->setArguments({QStringLiteral("server.mjs")});
    child->setWorkingDirectory(m_config.serverDir);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The token travels in the environment, so it does not show up in the child's command line.
    // `insert` replaces a value of the same name inherited from the application.
    environment.insert(QStringLiteral("DICTATION_TOKEN"), QString::fromStdString(m_config.token));
    environment.insert(QStringLiteral("DICTATION_PORT"), QString::number(m_config.port));
    environment.insert(QStringLiteral("DICTATION_PID_FILE"), m_config.pidFile);
    environment.insert(QStringLiteral("DICTATION_PROFILES_DIR"), m_config.profilesDir);
    child->setProcessEnvironment(environment);
    PrivateFolder::createOrTighten(std::filesystem::path(QFile::encodeName(m_config.profilesDir).toStdString()));

    // Must come before the child opens the log: a process that already has the file open would go
    // on writing to the renamed one.
    rotateLog();
    // Only a private regular file of ours takes the output (made so when an
    // older version left it readable by others); otherwise the server still
    // runs, and its output goes nowhere rather than into a pipe or a link.
    QString output = m_config.logFile;
    // Appending nothing is a trial: it shows whether the log can take output without adding a byte
    // to it.
    if (FileContents::appendRegular(LocalFile::pathOf(m_config.logFile), {}).status
        != FileContents::Appended::Status::written) {
        m_diagnostics.error("server supervisor: cannot open the server log, its output is discarded");
        output = QProcess::nullDevice();
    }
    child->setStandardOutputFile(output, QIODevice::Append);
    child->setStandardErrorFile(output, QIODevice::Append);
    // One modifier, since a second replaces the first. The profile (dictionary,
    // snippets, the account's e-mail) and the process id are the user's alone,
    // whatever the server forgets to ask for; and the server ends with us even
    // when we are killed or crash, rather than holding the port until the next
    // start sweeps it away.
    child->setChildProcessModifier([] {
        ::umask(077);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });

    connect(child, &QProcess::started, this, [this, child] {
        if (child != m_process)
            return;
        report(QString::fromUtf8("Starting server…"));
        m_watch.launched();
    });
    connect(child, &QProcess::finished, this, [this, child](int code, QProcess::ExitStatus status) {
        if (child == m_process)
            exited(status == QProcess::NormalExit ? code : -1);
    });
    // `QProcess` emits no `finished` for a program that failed to start, so the exit is passed on
    // here. The other errors are left alone; a crash is followed by `finished`, and handling both
    // would count one exit twice.
    connect(child, &QProcess::errorOccurred, this, [this, child](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart || child != m_process)
            return;
        report(QStringLiteral("Couldn't start the server: %1").arg(child->errorString()));
        exited(-1);
    });

    if (m_process)
        m_process->deleteLater();
    // Set before `start`, since the handlers above ignore a child that is not `m_process`.
    m_process = child;
    child->start();
}

// A crash or failed start arrives as -1 and so cannot be mistaken for status 3. On status 3 the
// sweep runs before the watch hears of the exit, so a leftover server of ours is asked to go
// before any relaunch. The watch is told in every case, even while stopping.
void ServerSupervisor::exited(int code)
{
    if (!m_stopping && code == portTakenStatus) {
        report(QString::fromUtf8("Port %1 is used by another program — retrying…").arg(m_config.port));
        stopStaleServers();
    } else if (!m_stopping) {
        report(QString::fromUtf8("Server stopped — restarting…"));
    }
    m_watch.exited();
}

bool ServerSupervisor::answers()
{
    // With nobody to ask, nothing tells that the server hung.
    return !isHealthy || isHealthy();
}

// Asks about our own process id, so another program listening on the same port does not count as
// the server.
bool ServerSupervisor::listens()
{
    const auto pid = runningId();
    return pid && ProcessTable::listensOn(*pid, m_config.port);
}

std::optional<Seconds> ServerSupervisor::cpuTime()
{
    const auto pid = runningId();
    return pid ? ProcessTable::cpuTime(*pid) : std::nullopt;
}

void ServerSupervisor::terminate()
{
    if (m_process)
        m_process->terminate();
}

// Unlike `terminate`, which sends SIGTERM, this sends SIGKILL, which the server cannot handle or
// delay.
void ServerSupervisor::kill()
{
    if (m_process)
        m_process->kill();
}

} // namespace zorvi::app
