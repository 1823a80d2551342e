#include "Shell/SingleInstance.h"

#include "AppTestSupport/EventLoop.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace zorvi::app;

namespace {

// A later start's message on a connected socket; the instance's answer line, or what came of it in time.
QByteArray speak(QLocalSocket& sender)
{
    sender.write("{\"arguments\":[\"zorvi\"]}\n");
    QByteArray answer;
    zorvi::test::waitUntil(
        [&] {
            answer += sender.readAll();
            return answer.endsWith('\n');
        },
        5000);
    return answer;
}

// The same from a start that connects first.
QByteArray handOverByHand(const QString& socketPath)
{
    QLocalSocket sender;
    sender.connectToServer(socketPath);
    if (!sender.waitForConnected(2000))
        return "not connected";
    return speak(sender);
}

} // namespace

TEST(SingleInstance, TheFirstClaimRunsAndLaterOnesHandTheirArgumentsOver)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    SingleInstance first(folder);
    std::vector<std::vector<std::string>> received;
    first.onArguments = [&](const std::vector<std::string>& arguments) { received.push_back(arguments); };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    struct stat status { };
    ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);

    // The later start blocks while it waits for the answer, so it runs in a process of its own.
    QProcess later;
    later.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
    later.setArguments({QStringLiteral("zorvi://auth/callback?code=1")});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    QTemporaryDir home;
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), QDir(home.path()).filePath(QStringLiteral("config")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), QDir(home.path()).filePath(QStringLiteral("data")));
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QDir(home.path()).filePath(QStringLiteral("state")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    later.setProcessEnvironment(environment);
    later.start();
    ASSERT_TRUE(zorvi::test::waitUntil([&] { return later.state() == QProcess::NotRunning; }, 15000));
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0],
        (std::vector<std::string> {QStringLiteral(ZORVI_EXECUTABLE).toStdString(), "zorvi://auth/callback?code=1"}));
    // It handed over before touching any preference or folder of its own.
    for (const char* folder : {"config/Zorvi", "data/Zorvi", "state/Zorvi"})
        EXPECT_FALSE(QFileInfo::exists(QDir(home.path()).filePath(QString::fromLatin1(folder)))) << folder;
}

// A desktop key binding runs a later start at each press and release; it
// needs no display to hand its talk action over, and with nobody running it
// is an ordinary start (which, without a display, says so and fails).
TEST(SingleInstance, ATalkActionIsHandedOverWithoutADisplay)
{
    QTemporaryDir runtime;
    QTemporaryDir home;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    const auto run = [&](const QString& action) {
        QProcess later;
        later.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
        later.setArguments({action});
        later.setProcessEnvironment(environment);
        later.start();
        zorvi::test::waitUntil([&] { return later.state() == QProcess::NotRunning; }, 15000);
        return std::pair(later.exitCode(), later.readAllStandardError().toStdString());
    };

    const auto alone = run(QStringLiteral("--action=talk-down"));
    EXPECT_EQ(alone.first, 1);
    EXPECT_NE(alone.second.find("no graphical session"), std::string::npos) << alone.second;

    SingleInstance first(QDir(runtime.path()).filePath(QStringLiteral("zorvi")));
    std::vector<std::string> received;
    first.onArguments = [&](const std::vector<std::string>& arguments) { received = arguments; };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);
    const auto handed = run(QStringLiteral("--action=talk-up"));
    EXPECT_EQ(handed.first, 0) << handed.second;
    EXPECT_EQ(
        received, (std::vector<std::string> {QStringLiteral(ZORVI_EXECUTABLE).toStdString(), "--action=talk-up"}));
}

// A busy instance may take a talk action and answer only after the sender
// gave up: the sender must then not hand it over again (the action would run
// twice), while with nobody running it has sent nothing and may start.
TEST(SingleInstance, ArgumentsSentButNotAcknowledgedInTimeAreSaidToBeSo)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    const std::vector<std::string> action {"zorvi", "--action=hands-free"};
    EXPECT_FALSE(SingleInstance(folder).handToRunning(action)) << "nobody runs";

    SingleInstance first(folder);
    int received = 0;
    first.onArguments = [&](const std::vector<std::string>& arguments) {
        EXPECT_EQ(arguments, action);
        ++received;
    };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);
    // The instance's event loop does not run while the sender waits on this
    // thread: it takes the message only afterwards, as a busy one does.
    EXPECT_EQ(SingleInstance(folder).handToRunning(action, 300), SingleInstance::Role::unanswered);
    EXPECT_TRUE(zorvi::test::waitUntil([&] { return received == 1; }));
    zorvi::test::settle();
    EXPECT_EQ(received, 1);
}

TEST(SingleInstance, ALockLeftByAProcessThatIsGoneIsTakenOver)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ::chmod(QFile::encodeName(folder).constData(), 0700);
    // A lock file naming a process id that cannot be running, and its socket file.
    QFile lock(QDir(folder).filePath(QStringLiteral("instance.lock")));
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write("2147483646\nzorvi\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    QFile socket(QDir(folder).filePath(QStringLiteral("instance")));
    ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
    socket.close();

    SingleInstance next(folder);
    std::vector<std::string> received;
    next.onArguments = [&](const std::vector<std::string>& arguments) { received = arguments; };
    ASSERT_EQ(next.claim({"zorvi"}), SingleInstance::Role::primary);
}

TEST(SingleInstance, AFolderThatIsNotPrivateIsNotUsed)
{
    QTemporaryDir runtime;
    const QString link = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    ASSERT_TRUE(QFile::link(runtime.path(), link));
    SingleInstance instance(link);
    // Alone, without listening where another user could have prepared the place.
    EXPECT_EQ(instance.claim({"zorvi"}), SingleInstance::Role::primary);
    EXPECT_FALSE(QFileInfo::exists(QDir(runtime.path()).filePath(QStringLiteral("instance"))));
}

TEST(SingleInstance, AMalformedMessageIsRefusedAndTheInstanceKeepsListening)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    SingleInstance first(folder);
    int calls = 0;
    first.onArguments = [&](const std::vector<std::string>&) { ++calls; };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    QLocalSocket rogue;
    rogue.connectToServer(first.socketPath());
    ASSERT_TRUE(rogue.waitForConnected(2000));
    rogue.write("{\"arguments\":[1,2]}\n");
    QByteArray answer;
    ASSERT_TRUE(zorvi::test::waitUntil(
        [&] {
            answer += rogue.readAll();
            return rogue.state() == QLocalSocket::UnconnectedState;
        },
        5000));
    EXPECT_EQ(answer, "refused: the request is not a list of arguments\n");
    EXPECT_EQ(calls, 0);

    EXPECT_EQ(handOverByHand(first.socketPath()), "ok\n");
    EXPECT_EQ(calls, 1);
}

// A start whose arguments the running instance will not take says what was
// refused and why, and fails; the running instance takes the next start.
TEST(SingleInstance, ARefusedStartSaysWhyAndFails)
{
    QTemporaryDir runtime;
    QTemporaryDir home;
    SingleInstance first(QDir(runtime.path()).filePath(QStringLiteral("zorvi")));
    std::vector<std::vector<std::string>> received;
    first.onArguments = [&](const std::vector<std::string>& arguments) { received.push_back(arguments); };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    environment.insert(QStringLiteral("HOME"), home.path());
    const auto run = [&](const QStringList& arguments) {
        QProcess later;
        later.setProgram(QStringLiteral(ZORVI_EXECUTABLE));
        later.setArguments(arguments);
        later.setProcessEnvironment(environment);
        later.start();
        if (!zorvi::test::waitUntil([&] { return later.state() == QProcess::NotRunning; }, 15000)) {
            later.kill();
            later.waitForFinished();
        }
        return std::pair(later.exitCode(), later.readAllStandardError().toStdString());
    };

    QStringList seventy;
    for (int i = 0; i < 70; ++i)
        seventy.append(QStringLiteral("--action=talk-down"));
    const struct {
        const char* label;
        QStringList arguments;
        std::string reason;
    } cases[] {
        {"a long action", {QStringLiteral("--action=") + QString(100000, QLatin1Char('a'))},
            "the request is longer than the 65536 bytes a running Zorvi reads"},
        {"70 arguments", seventy, "the request has 71 arguments, more than the 64 a running Zorvi takes"},
        {"a long address", {QStringLiteral("zorvi://settings?") + QString(70000, QLatin1Char('q'))},
            "the request is longer than the 65536 bytes a running Zorvi reads"},
    };
    for (const auto& test : cases) {
        const auto [status, error] = run(test.arguments);
        EXPECT_EQ(status, 1) << test.label;
        EXPECT_NE(error.find("the running Zorvi refused this start's arguments: " + test.reason), std::string::npos)
            << test.label << ": " << error;
        EXPECT_EQ(error.find("does not answer"), std::string::npos) << test.label;
    }
    EXPECT_TRUE(received.empty());

    const auto taken = run({QStringLiteral("--action=settings")});
    EXPECT_EQ(taken.first, 0) << taken.second;
    EXPECT_EQ(received.size(), 1u);
}

// Peers that connect and say nothing are held only a few at once: the
// oldest give way to newer ones, and a start that speaks still gets through.
// No clock ends a peer: a start that a busy machine keeps off the processor
// for seconds between its connect and its message is still heard.
TEST(SingleInstance, IdlePeersAreBoundedInNumberAndASlowStartIsStillHeard)
{
    QTemporaryDir runtime;
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    SingleInstance first(folder);
    int calls = 0;
    first.onArguments = [&](const std::vector<std::string>&) { ++calls; };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    std::vector<std::unique_ptr<QLocalSocket>> idle;
    for (int i = 0; i < 3 * SingleInstance::maxPeers; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(first.socketPath());
        ASSERT_TRUE(idle.back()->waitForConnected(2000));
    }
    const auto connected = [&] {
        return std::count_if(idle.begin(), idle.end(),
            [](const auto& socket) { return socket->state() == QLocalSocket::ConnectedState; });
    };
    EXPECT_TRUE(zorvi::test::waitUntil([&] { return connected() <= SingleInstance::maxPeers; }))
        << connected() << " idle peers kept";

    EXPECT_EQ(handOverByHand(first.socketPath()), "ok\n");
    EXPECT_EQ(calls, 1);

    // Taken in while another start is heard, then silent longer than a quiet machine ever is.
    QLocalSocket slow;
    slow.connectToServer(first.socketPath());
    ASSERT_TRUE(slow.waitForConnected(2000));
    EXPECT_EQ(handOverByHand(first.socketPath()), "ok\n");
    zorvi::test::settle(5000);
    EXPECT_EQ(slow.state(), QLocalSocket::ConnectedState);
    EXPECT_EQ(speak(slow), "ok\n");
    EXPECT_EQ(calls, 3);
}
