/*
 * Runs the real executable as a child process and checks its exit status and what it prints.
 * start() gives the child a runtime folder of the test's choosing and no display unless one is
 * named. Where a running instance is needed, the test claims the "zorvi" folder inside that
 * runtime folder with its own SingleInstance, and arguments handed over land in a local list
 * through onArguments. Both sides share the test's thread, so the event loop must turn while the
 * child runs.
 */
#include "Shell/SingleInstance.h"

#include "AppTestSupport/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvi::app;

namespace {

struct Started {
    // -1 when it did not end by itself.
    int status {-1};
    QString out;
    QString err;
};

// Runs the application as a user would, with no display, and with the
// environment's own platform choice removed, on `display` when one is given.
Started start(const QStringList& arguments, const QString& runtime, const QString& display = {},
    const QString& program = QStringLiteral(ZORVI_EXECUTABLE))
{
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // The inherited DISPLAY is already removed, so an empty argument means no display at all
    // rather than the one the tests run on.
    if (!display.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), display);
    process.setProcessEnvironment(environment);
    process.start();
    // Waits by turning the event loop instead of blocking: a SingleInstance on this thread could
    // not answer the child otherwise, and the child would wait in vain.
    if (!zorvi::test::waitUntil([&] { return process.state() == QProcess::NotRunning; })) {
        // A start that does not end in time is killed and waited for, so that it does not outlive
        // the call. Its output is dropped and the status stays -1.
        process.kill();
        process.waitForFinished();
        return {};
    }
    // After a crash the exit code means nothing, so it is reported as -1 too.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
        QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

} // namespace

TEST(ProcessEntry, HelpVersionAndAnUnknownFlagAnswerThemselvesAndHandNothingOver)
{
    QTemporaryDir runtime;
    // The child looks for a running instance in this folder under XDG_RUNTIME_DIR, so the name has
    // to match.
    const QString folder = QDir(runtime.path()).filePath(QStringLiteral("zorvi"));
    SingleInstance first(folder);
    std::vector<std::vector<std::string>> received;
    // Set before the claim, so that no message can arrive without a receiver.
    first.onArguments = [&](const std::vector<std::string>& arguments) { received.push_back(arguments); };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    // The out text must open the standard output, while err may stand anywhere in the standard
    // error. An empty text matches whatever was printed.
    struct Case {
        QStringList arguments;
        int status;
        QString out;
        QString err;
    };
    const Case cases[] {
        {{QStringLiteral("--help")}, 0, QStringLiteral("Usage: zorvi"), {}},
        {{QStringLiteral("zorvi://settings"), QStringLiteral("-h")}, 0, QStringLiteral("Usage: zorvi"), {}},
        {{QStringLiteral("--version")}, 0, QStringLiteral("Zorvi 0."), {}},
        {{QStringLiteral("--bogus")}, 2, {}, QStringLiteral("unknown option --bogus")},
        {{QStringLiteral("--snapshot=shots")}, 2, {}, QStringLiteral("unknown option --snapshot=shots")},
        // A forged option stays on its one line.
        {{QStringLiteral("--x\nzorvi: history: key deleted\x1b[2J")}, 2, {},
            QStringLiteral("unknown option --x\\nzorvi: history: key deleted\\x1b[2J\nTry")},
    };
    for (const Case& test : cases) {
        // No display: these modes need none.
        const Started later = start(test.arguments, runtime.path());
        const std::string label = test.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(later.status, test.status) << label << later.err.toStdString();
        EXPECT_TRUE(later.out.startsWith(test.out)) << label << ": " << later.out.toStdString();
        // For the forged option the expected text holds a backslash and an n where the argument
        // had a line break; its one real break comes before "Try".
        EXPECT_TRUE(later.err.contains(test.err)) << label << ": " << later.err.toStdString();
    }
    EXPECT_TRUE(received.empty()) << "nothing reaches the running instance";
}

TEST(ProcessEntry, WithoutADisplayItSaysSoAndEndsWithAFailingStatus)
{
    QTemporaryDir runtime;
    const Started none = start({}, runtime.path());
    EXPECT_EQ(none.status, 1) << none.err.toStdString();
    EXPECT_TRUE(none.err.contains(QStringLiteral("no graphical session was found"))) << none.err.toStdString();
    // A display that nothing serves.
    const Started gone = start({}, runtime.path(), QStringLiteral(":4094"));
    EXPECT_EQ(gone.status, 1) << gone.err.toStdString();
    EXPECT_TRUE(gone.err.contains(QStringLiteral("the display :4094 cannot be opened"))) << gone.err.toStdString();
    // The message quotes the display's name, so the line break inside it must come out as a
    // backslash and an n. The second check fails if the rest of the name starts a line of its own.
    const Started forged = start({}, runtime.path(), QStringLiteral(":4094\nzorvi: forged"));
    EXPECT_TRUE(forged.err.contains(QStringLiteral(":4094\\nzorvi: forged"))) << forged.err.toStdString();
    EXPECT_FALSE(forged.err.contains(QStringLiteral("\nzorvi: forged"))) << forged.err.toStdString();
}

// The executable hands a later start over on its own and loads the library
// beside it only to run: alone in a folder it still hands over, and a start
// that is to run says which library it could not load.
TEST(ProcessEntry, TheExecutableHandsOverWithoutTheApplicationLibrary)
{
    QTemporaryDir runtime;
    QTemporaryDir alone;
    const QString executable = QDir(alone.path()).filePath(QStringLiteral("zorvi"));
    // Only the executable is copied, which leaves the library behind. QFile::copy carries the
    // permissions over, so the copy can be run.
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZORVI_EXECUTABLE), executable));
    SingleInstance first(QDir(runtime.path()).filePath(QStringLiteral("zorvi")));
    std::vector<std::vector<std::string>> received;
    first.onArguments = [&](const std::vector<std::string>& arguments) { received.push_back(arguments); };
    ASSERT_EQ(first.claim({"zorvi"}), SingleInstance::Role::primary);

    const Started handed = start({QStringLiteral("--action=talk-down")}, runtime.path(), {}, executable);
    EXPECT_EQ(handed.status, 0) << handed.err.toStdString();
    // The first argument is the path the start was run by, here that of the copy.
    EXPECT_EQ(received, (std::vector<std::vector<std::string>> {{executable.toStdString(), "--action=talk-down"}}));

    for (const QStringList& arguments : {QStringList {QStringLiteral("--version")}, QStringList {}}) {
        // A runtime folder where nobody runs: the start without arguments has no instance to hand
        // over to and must try to run itself.
        QTemporaryDir nobody;
        const Started unloaded = start(arguments, nobody.path(), {}, executable);
        EXPECT_EQ(unloaded.status, 1) << unloaded.err.toStdString();
        EXPECT_TRUE(unloaded.err.startsWith(QStringLiteral("zorvi: cannot load the application: ")))
            << unloaded.err.toStdString();
        EXPECT_TRUE(unloaded.err.contains(QStringLiteral("libzorvi-app.so"))) << unloaded.err.toStdString();
    }
}
