/*
 * Runs a ServerSupervisor against real Node processes in temporary folders and checks which
 * servers it launches, restarts, stops or leaves alone. The base fixture passes in its own
 * scheduler, which shortens the delays, and collects the reported status texts. A test puts
 * scripts, PID file and config changes in place first, then calls make() and start(), turns the
 * event loop in waitUntil, and compares statuses, delays, files or /proc entries. A derived
 * fixture holds the health looks back until the test runs them, so hanging and slow servers can be
 * told apart step by step.
 */
#include "Adapters/Service/ServerSupervisor.h"

#include "AppTestSupport/EventLoop.h"
#include "AppTestSupport/StandInServer.h"
#include "Platform/System/ProcessTable.h"
#include "Support/CapturedDiagnostics.h"
#include "TestSupport/ScopedUmask.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::StandInServer;
using zorvi::test::waitUntil;

namespace {

// Compared as whole strings by count(), so the text must match the supervisor's character for
// character, including the ellipsis and the dash. These are not ASCII, hence fromUtf8.
const QString starting = QString::fromUtf8("Starting server…");
const QString restarting = QString::fromUtf8("Server stopped — restarting…");

// A script that stays up without listening, to stand for a leftover process.
const QByteArray idleScript = "setInterval(() => {}, 1000);\n";

// A supervisor over a fresh support folder, whose delays are recorded and run
// a hundred times faster.
class ServerSupervisorTest : public testing::Test {
protected:
    ServerSupervisorTest()
    {
        serverDir = support.filePath(QStringLiteral("server"));
        // Filled by position, so the order must follow the members of Config. Tests may still
        // change a field, as long as they do it before make() hands the config over.
        config = ServerSupervisor::Config {
            StandInServer::nodePath(),
            serverDir,
            StandInServer::makeToken('d'),
            StandInServer::freePort(),
            support.filePath(QStringLiteral("server.pid")),
            support.filePath(QStringLiteral("Logs/server.log")),
            support.filePath(QStringLiteral("profiles")),
        };
        // Some tests write a log of their own before the start, and QFile::open does not create
        // missing folders. The profiles folder is not made here, so its mode is the server's
        // doing.
        QDir().mkpath(support.filePath(QStringLiteral("Logs")));
    }

    ~ServerSupervisorTest() override
    {
        // The supervisor goes first: its callbacks write into delays and statuses, which are
        // declared after it and would otherwise be destroyed before it.
        supervisor.reset();
        // Covers processes that a test expected to survive, and those left when an ASSERT returned
        // early. Killing one that has already ended does nothing.
        for (QProcess* process : leftovers) {
            process->kill();
            process->waitForFinished(2000);
            delete process;
        }
    }

    ServerSupervisor& make(ServerSupervisor::Timing timing = {Seconds(600), Seconds(0.05)})
    {
        // The new supervisor is built before the assignment destroys the old one. A test that
        // makes several in turn therefore stops and resets the old one itself.
        supervisor = std::make_unique<ServerSupervisor>(
            config, log.diagnostics(), systemNow(),
            [this, timing](Seconds delay, std::function<void()> work) {
                // Health looks are left out by comparing the value, so that delays holds just the
                // other waits, in unscaled seconds. A healthCheck equal to a back-off step would
                // hide that step too.
                if (delay != timing.healthCheck)
                    delays.push_back(delay.count());
                // Seconds times 10 gives milliseconds at a hundredth of the length: 0.5 s becomes
                // 5 ms and 600 s becomes 6 s. The cast cuts fractions, so 0.05 s becomes 0 ms,
                // which still waits for the next turn of the event loop.
                QTimer::singleShot(static_cast<int>(delay.count() * 10), std::move(work));
            },
            timing);
        // Set before the caller can call start(), so the first status is collected as well.
        supervisor->onStatus = [this](const QString& status) { statuses.push_back(status); };
        return *supervisor;
    }

    int count(const QString& status) const
    {
        return static_cast<int>(std::count(statuses.begin(), statuses.end(), status));
    }

    // A leftover process running `scriptPath` (relative to `folder`) from `folder`.
    QProcess* leftover(const QString& folder, const QString& scriptPath)
    {
        QDir().mkpath(QFileInfo(QDir(folder).filePath(scriptPath)).path());
        // WriteOnly truncates: with serverDir and server.mjs this replaces the installed script,
        // so the server launched from there afterwards is idle too.
        QFile script(QDir(folder).filePath(scriptPath));
        script.open(QIODevice::WriteOnly);
        script.write(idleScript);
        // Flushes the script to disk before Node opens it.
        script.close();
        auto* process = new QProcess;
        process->setWorkingDirectory(folder);
        process->start(StandInServer::nodePath(), {scriptPath});
        process->waitForStarted();
        leftovers.push_back(process);
        return process;
    }

    void writePidFile(qint64 pid)
    {
        QFile file(config.pidFile);
        file.open(QIODevice::WriteOnly);
        // The file is closed, and so flushed, when the function returns; a supervisor started
        // afterwards sees the whole number.
        file.write(QByteArray::number(pid) + "\n");
    }

    // Makes one request and waits for it in an event loop of its own, so inside a waitUntil
    // condition the two waits nest. A refused connection or an HTTP error status gives false, and
    // the outer wait then asks again.
    bool healthAnswers()
    {
        QNetworkAccessManager network;
        QNetworkReply* reply
            = network.get(QNetworkRequest(QUrl(QStringLiteral("http://127.0.0.1:%1/health").arg(config.port))));
        waitUntil([reply] { return reply->isFinished(); });
        const bool ok = reply->error() == QNetworkReply::NoError;
        reply->deleteLater();
        return ok;
    }

    QTemporaryDir support;
    QString serverDir;
    ServerSupervisor::Config config;
    std::unique_ptr<ServerSupervisor> supervisor;
    std::vector<double> delays;
    std::vector<QString> statuses;
    std::vector<QProcess*> leftovers;
    CapturedDiagnostics log;
};

// This process's resident memory, in bytes.
long long residentBytes()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    // The second field of statm counts resident pages, so it is multiplied by the page size: 5000
    // pages of 4096 bytes are 20,480,000 bytes. An unreadable or short file gives 0.
    return fields.size() > 1 ? fields[1].toLongLong() * ::sysconf(_SC_PAGESIZE) : 0;
}

} // namespace

TEST_F(ServerSupervisorTest, LaunchesTheServerWithItsEnvironmentAndStopsForGood)
{
    StandInServer::installInto(serverDir);
    make().start();
    ASSERT_TRUE(
        waitUntil([&] { return count(starting) == 1 && QFileInfo::exists(config.pidFile) && healthAnswers(); }));

    const auto pid = supervisor->serverProcessId();
    ASSERT_TRUE(pid);
    QFile pidFile(config.pidFile);
    pidFile.open(QIODevice::ReadOnly);
    EXPECT_EQ(pidFile.readAll().trimmed().toLongLong(), *pid);
    EXPECT_TRUE(QFileInfo(config.logFile).size() > 0) << "the server's output goes to the log";

    supervisor->stop();
    // stop() does not have to end the process before it returns, so the test waits until no
    // process ID is reported.
    ASSERT_TRUE(waitUntil([&] { return !supervisor->serverProcessId(); }));
    // Gives a restart that was already queued the chance to show up in statuses before they are
    // compared.
    QCoreApplication::processEvents();
    EXPECT_EQ(statuses, std::vector<QString> {starting}) << "no restart after stop";
}

TEST_F(ServerSupervisorTest, EverythingTheServerWritesIsPrivateUnderTheCommonUmask)
{
    // A child process inherits the umask, so it has to be set before the supervisor starts the
    // server. With 022 alone, new files would get 0644 and folders 0755.
    const zorvi::fixtures::ScopedUmask umask(022);
    StandInServer::installInto(serverDir);
    // A log an older version left readable by others.
    {
        QFile older(config.logFile);
        ASSERT_TRUE(older.open(QIODevice::WriteOnly));
        older.write("earlier run\n");
    }
    ::chmod(QFile::encodeName(config.logFile).constData(), 0644);
    make().start();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(config.pidFile) && healthAnswers(); }));
    // The write makes the server create profile.json, whose mode is checked below. It names
    // revision 1, the fresh profile's, and gets 2 back.
    const QJsonObject added = StandInServer::request(config.port, config.token, "POST",
        QStringLiteral("/v1/profile/dictionary"), R"({"term": "Zorvi", "revision": 1})");
    EXPECT_EQ(added.value(QStringLiteral("revision")).toInt(), 2);

    // What the server makes without asking for a mode is private too.
    const auto pid = supervisor->serverProcessId();
    ASSERT_TRUE(pid);
    QFile status(QStringLiteral("/proc/%1/status").arg(*pid));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    // The mask is printed in octal. Under 0077 a file asked for with 0666 becomes 0600, and a
    // folder asked for with 0777 becomes 0700.
    EXPECT_TRUE(status.readAll().contains("Umask:\t0077\n"));

    const QString profile = QDir(config.profilesDir).filePath(QStringLiteral("profile.json"));
    for (const auto& [path, expected] : {std::pair {config.pidFile, 0600u}, std::pair {config.logFile, 0600u},
             std::pair {config.profilesDir, 0700u}, std::pair {profile, 0600u}}) {
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        // Masking with 0777 drops the file type bits, so files and folders can be compared by
        // permissions alone.
        EXPECT_EQ(info.st_mode & 0777, expected) << path.toStdString();
    }
    supervisor->stop();
}

TEST_F(ServerSupervisorTest, CrashingServerRestartsWithTheBackoff)
{
    StandInServer::installInto(serverDir, "process.exit(1);\n");
    make().start();
    // Five restarts wait 15.5 s by the back-off, which the fixture shortens to about 155 ms; the
    // rest of the time allowed is for starting Node five times.
    ASSERT_TRUE(waitUntil([&] { return count(restarting) == 5; }, 20000));
    supervisor->stop();
    // Each wait is double the one before. Only the first five are compared, as more may have been
    // recorded by now.
    EXPECT_EQ(std::vector<double>(delays.begin(), delays.begin() + 5), (std::vector<double> {0.5, 1, 2, 4, 8}));
}

TEST_F(ServerSupervisorTest, PortTakenIsReportedAndOurOwnProcessIsSpared)
{
    // The port is held by the test process itself, so a supervisor that ended whatever listens
    // there would end the test run.
    QTcpServer holder;
    ASSERT_TRUE(holder.listen(QHostAddress::LocalHost, static_cast<quint16>(config.port)));
    StandInServer::installInto(serverDir);
    make().start();
    const QString portText = QString::fromUtf8("Port %1 is used by another program — retrying…").arg(config.port);
    ASSERT_TRUE(waitUntil([&] { return count(portText) == 1; }));
    supervisor->stop();
    EXPECT_TRUE(holder.isListening());
}

TEST_F(ServerSupervisorTest, StaleServersOfOursAreStoppedAndForeignOnesLeftAlone)
{
    StandInServer::installInto(serverDir);
    // Our server from an earlier run, found on the port although no PID file names it.
    QProcess* stale = new QProcess;
    // Listed before it is started, so the destructor ends it even when an ASSERT leaves the test
    // early.
    leftovers.push_back(stale);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DICTATION_PORT"), QString::number(config.port));
    environment.insert(QStringLiteral("DICTATION_TOKEN"), QString::fromStdString(config.token));
    stale->setProcessEnvironment(environment);
    stale->setWorkingDirectory(serverDir);
    stale->start(StandInServer::nodePath(), {QStringLiteral("server.mjs")});
    // The old server must hold the port before the supervisor starts, since the port is the only
    // trace that leads to it here.
    ASSERT_TRUE(waitUntil([&] { return healthAnswers(); }));

    make().start();
    EXPECT_TRUE(waitUntil([&] { return stale->state() == QProcess::NotRunning; }));
    supervisor->stop();
}

TEST_F(ServerSupervisorTest, SweepMatchesOnlyOurScriptFromOurFolder)
{
    StandInServer::installInto(serverDir);
    QTemporaryDir elsewhere;
    struct Case {
        QString folder;
        QString script;
        bool signalled;
    };
    // The first case has the right file name in a foreign folder and must survive. The second is
    // outside serverDir too, but its script path includes the server folder's name, and that is
    // enough for a match. The third matches through its working folder.
    const Case cases[] = {
        {elsewhere.path(), QStringLiteral("server.mjs"), false},
        {elsewhere.path(), QStringLiteral("server/server.mjs"), true},
        {serverDir, QStringLiteral("server.mjs"), true},
    };
    for (const Case& c : cases) {
        QProcess* process = leftover(c.folder, c.script);
        // Written before start(), because the sweep reads the file then.
        writePidFile(process->processId());
        statuses.clear();
        make().start();
        // A process that must survive can only be watched for a while: here the full 300 ms pass
        // and waitUntil gives false. One that must end gets up to 5 s and the wait finishes as
        // soon as it has.
        const bool ended
            = waitUntil([&] { return process->state() == QProcess::NotRunning; }, c.signalled ? 5000 : 300);
        EXPECT_EQ(ended, c.signalled) << c.folder.toStdString() << " " << c.script.toStdString();
        supervisor->stop();
        // The supervisor's own server has to be gone before the next round, which uses the same
        // port and PID file.
        EXPECT_TRUE(waitUntil([&] { return !supervisor->serverProcessId(); }));
        supervisor.reset();
    }
}

TEST_F(ServerSupervisorTest, OwnProcessIdInThePidFileIsNeverSignalled)
{
    StandInServer::installInto(serverDir);
    // A signal sent to this ID would hit the test process itself. Seeing the new server's ID in
    // the file later shows that the sweep was passed without one.
    writePidFile(QCoreApplication::applicationPid());
    make().start();
    // The sweep deletes the PID file; the new server then writes its own.
    ASSERT_TRUE(waitUntil([&] {
        QFile file(config.pidFile);
        return file.open(QIODevice::ReadOnly) && supervisor->serverProcessId()
            && file.readAll().trimmed().toLongLong() == *supervisor->serverProcessId();
    }));
    supervisor->stop();
}

TEST_F(ServerSupervisorTest, LogAboveFiveMebibytesIsRotated)
{
    StandInServer::installInto(serverDir, "console.log('fresh run'); setInterval(() => {}, 1000);\n");
    // The earlier rotated log is to be replaced: were it kept, its size would be the 6 bytes of
    // "oldest" instead of 5,242,881.
    const QString older = support.filePath(QStringLiteral("Logs/server.1.log"));
    {
        QFile log(config.logFile);
        log.open(QIODevice::WriteOnly);
        // One byte above 5 MiB (5,242,880), the smallest size over the limit. The enclosing block
        // closes both files, so all bytes are on disk before the start.
        log.write(QByteArray(5 * 1024 * 1024 + 1, 'x'));
        QFile previous(older);
        previous.open(QIODevice::WriteOnly);
        previous.write("oldest");
    }
    make().start();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo(config.logFile).size() > 0; }));
    EXPECT_EQ(QFileInfo(older).size(), 5 * 1024 * 1024 + 1);
    QFile log(config.logFile);
    log.open(QIODevice::ReadOnly);
    EXPECT_EQ(log.readAll(), "fresh run\n");
    supervisor->stop();
}

TEST_F(ServerSupervisorTest, ChattyServerWithoutALogWritesToTheNullDevice)
{
    // A regular file where the log folder should be: no log can be opened there, not even by root.
    QFile blocker(support.filePath(QStringLiteral("blocker")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    config.logFile = support.filePath(QStringLiteral("blocker/server.log"));
    // 64 MiB of output, then a mark that all of it was written.
    StandInServer::installInto(serverDir,
        "import fs from 'node:fs';\n"
        "const chunk = 'x'.repeat(1 << 20);\n"
        "let left = 64;\n"
        "function pump() {\n"
        "  while (left > 0) { left--; if (!process.stdout.write(chunk)) { process.stdout.once('drain', pump); return; "
        "} }\n"
        "  fs.writeFileSync('written', '');\n"
        "}\n"
        "pump(); setInterval(() => {}, 1000);\n");
    // Taken just before the launch. Had the app collected the 64 chunks of 1 MiB, its memory would
    // grow by about 64 MiB, far over the 16 MiB allowed below.
    const long long before = residentBytes();
    make().start();
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(QDir(serverDir).filePath(QStringLiteral("written"))); }));
    EXPECT_LT(residentBytes() - before, 16LL * 1024 * 1024) << "the output was not buffered by the app";
    const auto pid = supervisor->serverProcessId();
    ASSERT_TRUE(pid);
    for (const char* stream : {"1", "2"}) {
        // Descriptors 1 and 2 are standard output and standard error; their links in /proc show
        // where the running server really writes.
        EXPECT_EQ(QFileInfo(QStringLiteral("/proc/%1/fd/%2").arg(*pid).arg(QLatin1String(stream))).symLinkTarget(),
            QProcess::nullDevice());
    }
    EXPECT_TRUE(log.contains("server supervisor: cannot open the server log, its output is discarded"));
    supervisor->stop();
}

TEST_F(ServerSupervisorTest, UnhealthyServerIsTerminatedAndRestarted)
{
    StandInServer::installInto(
        serverDir, "process.on('SIGTERM', () => process.exit(0)); setInterval(() => {}, 1000);\n");
    // With a health check after 0.1 s, the first look is due after 1 ms. isHealthy is therefore
    // replaced before start(), while no look can be pending.
    make({Seconds(0.1), Seconds(0.05)});
    supervisor->isHealthy = [] { return false; };
    supervisor->start();
    const QString notAnswering = QString::fromUtf8("Server not answering — restarting it…");
    // The answer stays unhealthy, so the cycle repeats until stop(); the counts are lower bounds,
    // not exact numbers.
    ASSERT_TRUE(waitUntil([&] { return count(notAnswering) >= 1 && count(starting) >= 2; }));
    EXPECT_GE(count(restarting), 1);
    supervisor->stop();
}

// A supervisor whose looks at the server run when the test says; its other
// delays (the kill's grace, the restart's back-off) run a hundred times faster.
class ServerSupervisorLooksTest : public ServerSupervisorTest {
protected:
    void makeWithLooks()
    {
        supervisor = std::make_unique<ServerSupervisor>(
            config, log.diagnostics(), systemNow(),
            [this](Seconds delay, std::function<void()> work) {
                // Later looks come after longer delays, so the test is "at least healthCheck" and
                // not equality. Shorter delays still run on a timer, 5 s as 50 ms.
                if (delay >= timing.healthCheck)
                    looks.emplace_back(delay, std::move(work));
                else
                    QTimer::singleShot(static_cast<int>(delay.count() * 10), std::move(work));
            },
            timing);
        supervisor->onStatus = [this](const QString& status) { statuses.push_back(status); };
    }

    bool listening()
    {
        // Asks whether this very process holds the port, so another program listening there does
        // not count.
        const auto pid = supervisor->serverProcessId();
        return pid && ProcessTable::listensOn(static_cast<int>(*pid), config.port);
    }

    // Runs the look the supervisor asked for last.
    void lookNow()
    {
        // Moved out before the call, since the look may ask for another one, and growing the
        // vector would move the stored functions while one of them runs.
        auto look = std::move(looks.back().second);
        // Marks the look as used; a moved-from std::function is not guaranteed to be empty. The
        // entry stays, so looks still gives the number of looks asked for and their delays. A used
        // look must not be run again: calling an empty function throws.
        looks.back().second = nullptr;
        look();
        QCoreApplication::processEvents();
    }

    ~ServerSupervisorLooksTest() override
    {
        // Before `looks`, which its delays go into, is gone.
        supervisor.reset();
    }

    const ServerSupervisor::Timing timing {Seconds(600), Seconds(0.05), Seconds(5)};
    std::vector<std::pair<Seconds, std::function<void()>>> looks;
};

// A server that listens, then blocks its event loop, never runs its handler
// of SIGTERM: it stood still since the last look, so it is ended, killed
// after the grace, and a new one launched.
TEST_F(ServerSupervisorLooksTest, AServerThatListensAndHangsIsKilledAndReplaced)
{
    StandInServer::installInto(serverDir,
        "import net from 'node:net';\n"
        "process.on('SIGTERM', () => console.log('asked to end'));\n"
        "net.createServer().listen(Number(process.env.DICTATION_PORT), '127.0.0.1', () => {\n"
        "  Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0);\n"
        "});\n");
    makeWithLooks();
    supervisor->isHealthy = [] { return false; };
    supervisor->start();
    // Looks begin only once the server listens, so that it is judged as hung and not as still
    // starting.
    ASSERT_TRUE(waitUntil([&] { return looks.size() == 1 && listening(); }));
    const auto hung = supervisor->serverProcessId();
    const QString notAnswering = QString::fromUtf8("Server not answering — restarting it…");
    // Its first look finds the CPU time of its start; a later one, none more.
    while (count(notAnswering) == 0 && looks.back().second)
        lookNow();
    EXPECT_TRUE(log.contains("stood still")) << "ended as hung, not after all its looks";
    // The kill's grace and the back-off run on timers, so they pass while this waits.
    ASSERT_TRUE(waitUntil([&] { return count(starting) == 2; }, 20000)) << "no new launch came";
    EXPECT_NE(supervisor->serverProcessId(), hung);
    EXPECT_TRUE(log.contains("it is killed"));
    // The replacement hangs too, but its look is only held and never run, so it is not reported.
    EXPECT_EQ(count(notAnswering), 1);
}

// A server that listens but whose socket has not connected yet, still
// working, is slow to start, not hung: it is looked at again, later each
// time, and kept once it answers.
TEST_F(ServerSupervisorLooksTest, AListeningServerStillWorkingIsGivenLonger)
{
    StandInServer::installInto(serverDir,
        "import net from 'node:net';\n"
        "net.createServer().listen(Number(process.env.DICTATION_PORT), '127.0.0.1');\n"
        "setInterval(() => { const end = Date.now() + 20; while (Date.now() < end); }, 25);\n");
    makeWithLooks();
    int asked = 0;
    // False for the first two looks and true for the third, so exactly three are needed.
    supervisor->isHealthy = [&] { return ++asked > 2; };
    supervisor->start();
    ASSERT_TRUE(waitUntil([&] { return looks.size() == 1 && listening(); }));
    const auto server = supervisor->serverProcessId();
    ASSERT_TRUE(server);
    for (std::size_t look = 0; look < 3; ++look) {
        // Also makes sure that the last entry is a fresh look before lookNow() runs it.
        ASSERT_EQ(looks.size(), look + 1);
        // Each look comes after the server has worked since the last.
        const auto before = ProcessTable::cpuTime(static_cast<int>(*server));
        ASSERT_TRUE(before);
        // Without this wait a look could come before the CPU time has moved and take the busy
        // server for one that stands still. An empty optional compares less than a value, so a
        // server that has ended fails the wait.
        ASSERT_TRUE(waitUntil([&] { return ProcessTable::cpuTime(static_cast<int>(*server)) > before; }));
        lookNow();
    }
    EXPECT_EQ(asked, 3);
    EXPECT_EQ(looks.size(), 3u) << "no look after it answered";
    EXPECT_LT(looks[0].first, looks[1].first);
    EXPECT_LT(looks[1].first, looks[2].first);
    EXPECT_EQ(supervisor->serverProcessId(), server);
    EXPECT_EQ(count(QString::fromUtf8("Server not answering — restarting it…")), 0);
    EXPECT_EQ(count(starting), 1);
    EXPECT_EQ(supervisor->state(), ServerWatch::State::running);
}

TEST_F(ServerSupervisorTest, MissingScriptIsReportedWithoutRetry)
{
    // Nothing was installed into serverDir, so there is no script to launch; the empty delays
    // below show that no retry was scheduled.
    make().start();
    QCoreApplication::processEvents();
    EXPECT_EQ(statuses,
        std::vector<QString> {QString::fromUtf8("Server files missing — run make install-service (make run does it)")});
    EXPECT_TRUE(delays.empty());
}

TEST_F(ServerSupervisorTest, RuntimeThatCannotStartIsRetriedLikeAnExit)
{
    StandInServer::installInto(serverDir);
    // The script is installed, so only the runtime is at fault. The first retry comes after 0.5 s,
    // as after a crash.
    config.nodePath = support.filePath(QStringLiteral("no-such-runtime"));
    make().start();
    ASSERT_TRUE(waitUntil([&] { return count(restarting) >= 1; }));
    EXPECT_TRUE(statuses.front().startsWith(QStringLiteral("Couldn't start the server: ")));
    EXPECT_EQ(delays.front(), 0.5);
    supervisor->stop();
}

TEST(ServerSupervisorConfig, StandardLayoutUnderTheApplicationFolders)
{
    QTemporaryDir data;
    QTemporaryDir state;
    const QByteArray oldData = qgetenv("XDG_DATA_HOME");
    const QByteArray oldState = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    const auto config = ServerSupervisor::Config::standard(QStringLiteral("/usr/bin/node"), "t");
    // Put back right after the call, so later tests in this process do not look into folders that
    // are deleted when this test ends.
    qputenv("XDG_DATA_HOME", oldData);
    qputenv("XDG_STATE_HOME", oldState);

    const QDir support(QDir(data.path()).filePath(QStringLiteral("Zorvi")));
    EXPECT_EQ(config.serverDir, support.filePath(QStringLiteral("server")));
    EXPECT_EQ(config.pidFile, support.filePath(QStringLiteral("server.pid")));
    EXPECT_EQ(config.profilesDir, support.filePath(QStringLiteral("profiles")));
    EXPECT_EQ(config.logFile, QDir(state.path()).filePath(QStringLiteral("Zorvi/Logs/server.log")));
    EXPECT_EQ(config.port, 4320);
}
