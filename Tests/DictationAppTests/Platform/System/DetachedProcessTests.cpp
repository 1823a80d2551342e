#include "Platform/System/DetachedProcess.h"

#include "AppTestSupport/EventLoop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace zorvi::app {
namespace {

using test::waitUntil;

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The started program writes down its arguments, then its process and
// process group ids and whether it ignores SIGPIPE, all at once when done.
TEST(DetachedProcess, StartsTheProgramAloneWithItsArgumentsAndReapsIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString written = folder.filePath(QStringLiteral("written.txt"));
    const QString script
        = QStringLiteral("for each in \"$@\"; do printf '[%s]' \"$each\"; done > \"$0.part\"; "
                         "set -- $(cut -d' ' -f1,5 /proc/$$/stat); printf '\\n%s %s\\n' \"$1\" \"$2\" >> \"$0.part\"; "
                         "grep SigIgn /proc/$$/status >> \"$0.part\"; mv \"$0.part\" \"$0\"");

    // A pipe's reader gone is this process's concern only: the program gets SIGPIPE's default.
    const auto before = std::signal(SIGPIPE, SIG_IGN);
    const bool started = DetachedProcess::start(QStringLiteral("sh"),
        {QStringLiteral("-c"), script, written, QStringLiteral("two words"), QStringLiteral("دوّن"), QString()});
    std::signal(SIGPIPE, before);
    ASSERT_TRUE(started);
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(written); }));

    const QList<QByteArray> lines = contentsOf(written).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(QString::fromUtf8(lines[0]), QStringLiteral("[two words][دوّن][]"));
    const QList<QByteArray> ids = lines[1].split(' ');
    ASSERT_EQ(ids.size(), 2);
    EXPECT_EQ(ids[0], ids[1]) << "it leads a process group of its own";
    const qulonglong ignored = lines[2].mid(lines[2].indexOf(':') + 1).trimmed().toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0U) << lines[2].toStdString();

    // Once ended, nothing of it is left: not even a process entry waiting to be reaped.
    const QString entry = QStringLiteral("/proc/") + QString::fromLatin1(ids[0]);
    EXPECT_TRUE(waitUntil([&] { return !QFile::exists(entry); }));
}

TEST(DetachedProcess, AProgramThatIsNotThereIsNotStarted)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    EXPECT_FALSE(DetachedProcess::start(QStringLiteral("zorvi-no-such-program"), {}));
    EXPECT_FALSE(DetachedProcess::start(folder.filePath(QStringLiteral("missing")), {}));
    // A file that is there but cannot run.
    QFile plain(folder.filePath(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("not a program");
    plain.close();
    EXPECT_FALSE(DetachedProcess::start(plain.fileName(), {}));
}

} // namespace
} // namespace zorvi::app
