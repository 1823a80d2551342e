// The real `zorvi` binary on a private desktop (X display, window manager,
// session bus, sound server and keyring), in the local environment with the
// stand-in service as its built-in server.
#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Platform/System/ProcessTable.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

using namespace zorvi;
using zorvi::test::waitUntil;

namespace {

constexpr int builtInServerPort = 4320;

QString dataHome()
{
    return qEnvironmentVariable("XDG_DATA_HOME");
}

QString supportDir()
{
    return QDir(dataHome()).filePath(QStringLiteral("Zorvi"));
}

QByteArray fileContents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The environment of another process, as "NAME=value" entries.
QStringList environmentOf(int pid)
{
    const QByteArray raw = fileContents(QStringLiteral("/proc/%1/environ").arg(pid));
    QStringList entries;
    for (const QByteArray& entry : raw.split('\0')) {
        if (!entry.isEmpty())
            entries << QString::fromLocal8Bit(entry);
    }
    return entries;
}

int parentOf(int pid)
{
    const QByteArray stat = fileContents(QStringLiteral("/proc/%1/stat").arg(pid));
    // "pid (command) state ppid ...": the command may hold spaces and parentheses.
    const qsizetype close = stat.lastIndexOf(')');
    const QList<QByteArray> fields = stat.mid(close + 2).split(' ');
    return fields.size() > 1 ? fields[1].toInt() : -1;
}

// Who holds the built-in server's port, for a failure's message: another
// program on it keeps the application's server from starting.
std::string portHolders()
{
    std::string holders;
    for (const int pid : app::ProcessTable::listeners(builtInServerPort))
        holders += " " + std::to_string(pid) + " in " + app::ProcessTable::workingFolder(pid).toStdString();
    return holders.empty() ? std::string(" nobody") : holders;
}

bool processGone(int pid)
{
    return !QFile::exists(QStringLiteral("/proc/%1").arg(pid))
        || fileContents(QStringLiteral("/proc/%1/stat").arg(pid)).contains(") Z ");
}

// Outputs of the sound server that are muted now.
int mutedSinks()
{
    QProcess pactl;
    pactl.start(QStringLiteral("pactl"), {QStringLiteral("list"), QStringLiteral("sinks")});
    pactl.waitForFinished(10000);
    return static_cast<int>(pactl.readAllStandardOutput().count("Mute: yes"));
}

// The stand-in service where `make install` puts it.
void installStandIn()
{
    test::StandInServer::installInto(QDir(supportDir()).filePath(QStringLiteral("server")));
}

// One run of the application with its merged output kept.
class RunningApp {
public:
    explicit RunningApp(QStringList arguments = {})
    {
        m_process.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
        m_process.setArguments(std::move(arguments));
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        QObject::connect(&m_process, &QProcess::readyRead, [this] { m_output += m_process.readAll(); });
        m_process.start();
    }
    // A run that a failed check leaves behind is asked to end first, so
    // that its built-in server ends with it.
    ~RunningApp()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(5000)) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    QProcess& process() { return m_process; }
    bool logged(const char* line) const { return m_output.contains(line); }
    std::string output() const { return m_output.toStdString(); }
    bool finishes(int timeoutMs)
    {
        return waitUntil([this] { return m_process.state() == QProcess::NotRunning; }, timeoutMs);
    }

private:
    QProcess m_process;
    QByteArray m_output;
};

} // namespace

TEST(AppStart, RunsTheBuiltInServerUntilTerminatedAndLeavesNothingBehind)
{
    installStandIn();
    ASSERT_EQ(mutedSinks(), 0);

    RunningApp app;
    ASSERT_TRUE(app.process().waitForStarted(10000));
    const auto appPid = static_cast<int>(app.process().processId());

    // The built-in server comes up and the dictation socket reaches it.
    ASSERT_TRUE(waitUntil([&] { return app.logged("dictation socket: ready"); }, 60000))
        << app.output() << "port " << builtInServerPort << " held by" << portHolders();
    EXPECT_TRUE(app.logged("server environment: local bundled=true")) << app.output();

    // It is our child, on the built-in server's port, with the shared token of the support folder.
    const std::vector<int> listeners = app::ProcessTable::listeners(builtInServerPort);
    ASSERT_EQ(listeners.size(), 1u);
    const int serverPid = listeners.front();
    EXPECT_EQ(parentOf(serverPid), appPid);
    const QByteArray token = fileContents(QDir(supportDir()).filePath(QStringLiteral("server-token"))).trimmed();
    ASSERT_EQ(token.size(), 64);
    const QStringList environment = environmentOf(serverPid);
    EXPECT_TRUE(environment.contains(QStringLiteral("DICTATION_TOKEN=") + QString::fromLatin1(token)));
    EXPECT_TRUE(environment.contains(QStringLiteral("DICTATION_PORT=%1").arg(builtInServerPort)));
    EXPECT_TRUE(environment.contains(
        QStringLiteral("DICTATION_PID_FILE=") + QDir(supportDir()).filePath(QStringLiteral("server.pid"))));

    // A later start hands its address to this one and ends at once.
    QProcess later;
    later.start(QStringLiteral(ZORVI_EXECUTABLE), {QStringLiteral("zorvi://auth/callback?code=one-time")});
    ASSERT_TRUE(later.waitForFinished(15000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0);
    EXPECT_TRUE(waitUntil([&] { return app.logged("url handler: received zorvi://auth/callback"); }));
    EXPECT_FALSE(app.logged("one-time")) << "the callback's code stays out of the log";

    // Still running a while later.
    test::settle(1000);
    ASSERT_EQ(app.process().state(), QProcess::Running) << app.output();
    // The codec is opened with the first recording it encodes or decodes:
    // until then neither the audio module nor FFmpeg's codecs are mapped.
    const QByteArray maps = fileContents(QStringLiteral("/proc/%1/maps").arg(appPid));
    ASSERT_FALSE(maps.isEmpty());
    for (const char* library : {"libzorvi-audio.so", "libavcodec.so", "libavformat.so"})
        EXPECT_FALSE(maps.contains(library)) << library << " is mapped at rest";

    // The server ends when asked, not by the kill that follows a wait (the
    // time that takes on a loaded machine proves nothing either way).
    ASSERT_EQ(::kill(appPid, SIGTERM), 0);
    ASSERT_TRUE(app.finishes(5000));
    EXPECT_FALSE(app.logged("the server did not end when asked")) << app.output();
    EXPECT_EQ(app.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.process().exitCode(), 0) << app.output();
    EXPECT_TRUE(app.logged("application: quitting on signal 15"));
    EXPECT_TRUE(processGone(serverPid));
    EXPECT_TRUE(app::ProcessTable::listeners(builtInServerPort).empty());
    EXPECT_EQ(mutedSinks(), 0);
}

TEST(AppStart, TheBuiltInServerEndsWithAnApplicationThatIsKilled)
{
    installStandIn();
    RunningApp app;
    ASSERT_TRUE(app.process().waitForStarted(10000));
    ASSERT_TRUE(waitUntil([&] { return app.logged("dictation socket: ready"); }, 60000)) << app.output();
    const std::vector<int> listeners = app::ProcessTable::listeners(builtInServerPort);
    ASSERT_EQ(listeners.size(), 1u);
    app.process().kill();
    ASSERT_TRUE(app.finishes(5000));
    EXPECT_TRUE(waitUntil([&] { return processGone(listeners.front()); }));
}

TEST(AppStart, EndsCleanlyOnInterruptAndHangUpToo)
{
    installStandIn();
    for (const int signalNumber : {SIGINT, SIGHUP}) {
        RunningApp app;
        ASSERT_TRUE(app.process().waitForStarted(10000));
        ASSERT_TRUE(waitUntil([&] { return app.logged("application: running"); }, 30000)) << app.output();
        ASSERT_EQ(::kill(static_cast<pid_t>(app.process().processId()), signalNumber), 0);
        ASSERT_TRUE(app.finishes(5000));
        EXPECT_EQ(app.process().exitCode(), 0) << signalNumber << app.output();
        EXPECT_TRUE(app.logged("application: terminating"));
        EXPECT_TRUE(waitUntil([] { return app::ProcessTable::listeners(builtInServerPort).empty(); }));
    }
}
