/*
 * Checks that Relauncher::relaunch starts an executable once a given process has ended, using real
 * child processes and a script that leaves a file behind when it runs. The process is named by its
 * id and its start time together, since an id can be reused. relaunch returns while the process
 * may still live, so the tests poll for the file afterwards.
 */
#include "Shell/Relauncher.h"

#include "AppTestSupport/EventLoop.h"
#include "Platform/System/ProcessTable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::waitUntil;

namespace {

// A stand-in for our executable: it leaves a mark when it runs.
class FakeExecutable {
public:
    FakeExecutable()
    {
        QFile file(path());
        file.open(QIODevice::WriteOnly);
        file.write(QStringLiteral("#!/bin/sh\necho started > '%1'\n").arg(mark()).toUtf8());
        // Closing writes the script out, and Linux refuses to run a file that is still open for
        // writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QString path() const { return m_folder.filePath(QStringLiteral("zorvi")); }
    QString mark() const { return m_folder.filePath(QStringLiteral("started")); }
    bool started() const { return QFile::exists(mark()); }

private:
    QTemporaryDir m_folder;
};

// Gives an empty string when the process table has no start time for the id.
QString startTimeOf(qint64 pid)
{
    const auto started = ProcessTable::startTime(static_cast<int>(pid));
    return started ? QString::fromStdString(*started) : QString();
}

} // namespace

TEST(RelauncherTests, StartsTheExecutableOnlyAfterTheProcessHasEnded)
{
    FakeExecutable executable;
    QProcess running;
    running.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(running.waitForStarted(5000));
    const QString startTime = startTimeOf(running.processId());
    ASSERT_FALSE(startTime.isEmpty());

    ASSERT_TRUE(Relauncher::relaunch(executable.path(), running.processId(), startTime));
    // Several polls of the waiting shell pass: nothing starts while the process lives.
    test::settle(1200);
    EXPECT_FALSE(executable.started());

    running.kill();
    // Waiting also reaps the child, so its id is really gone and not left as a zombie.
    ASSERT_TRUE(running.waitForFinished(5000));
    EXPECT_TRUE(waitUntil([&] { return executable.started(); }, 5000));
}

TEST(RelauncherTests, AProcessLeftAsAZombieHasEnded)
{
    // The inner sleep ends at once; its parent never reaps it.
    FakeExecutable executable;
    QProcess parent;
    // The echo reports the background child's id. exec then replaces the shell, which might have
    // reaped the child, with a sleep that knows nothing of it.
    parent.start(
        QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 0.1 & echo $!; exec sleep 30")});
    ASSERT_TRUE(parent.waitForReadyRead(5000));
    const qint64 child = parent.readLine().trimmed().toLongLong();
    ASSERT_GT(child, 0);
    const QString startTime = startTimeOf(child);
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            // In this file the state letter follows the command name's closing parenthesis.
            return stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") Z ");
        },
        5000));

    // The zombie still holds its id, so the id's existence alone would look like a living process.
    ASSERT_TRUE(Relauncher::relaunch(executable.path(), child, startTime));
    EXPECT_TRUE(waitUntil([&] { return executable.started(); }, 5000));
    parent.kill();
    parent.waitForFinished(5000);
}

TEST(RelauncherTests, AnIdNowHeldByAnotherProcessDoesNotHoldTheStartBack)
{
    FakeExecutable executable;
    QProcess other;
    other.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(other.waitForStarted(5000));
    // Our process had this id once, and started at another time.
    ASSERT_TRUE(Relauncher::relaunch(executable.path(), other.processId(), QStringLiteral("1")));
    EXPECT_TRUE(waitUntil([&] { return executable.started(); }, 5000));
    // Ended only after the wait: while this process lives, its end cannot be what let the start
    // through.
    other.kill();
    other.waitForFinished(5000);
}
