/*
 * Checks that BackgroundLaunch::openUrl hands an address unchanged to the xdg-open program found
 * on the path. A shell script put first on PATH plays that program and records its first argument
 * in a file, which the test waits for and reads back.
 */
#include "Platform/System/BackgroundLaunch.h"

#include "AppTestSupport/EventLoop.h"

#include <QFile>
#include <QTemporaryDir>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

using test::settle;
using test::waitUntil;

TEST(DesktopBrowser, APageGoesToTheDesktopsOpener)
{
    // The desktop's opener, first on the path: it writes down the address it is given.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString opened = folder.filePath(QStringLiteral("opened.txt"));
    QFile opener(folder.filePath(QStringLiteral("xdg-open")));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    // The script writes to a .part file and renames it, so once opened.txt exists it already has
    // its full content.
    opener.write(
        QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$1\" > '%1.part' && mv '%1.part' '%1'\n").arg(opened).toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The old path stays behind the new folder because the script still needs to find mv.
    qputenv("PATH", folder.path().toLocal8Bit() + ':' + path);

    bool refused = false;
    BackgroundLaunch::openUrl(QUrl(QStringLiteral("https://example.com/help?lang=ar")), [&] { refused = true; });
    const bool arrived = waitUntil([&] { return refused || QFile::exists(opened); });
    // The pool's work is finished before PATH is restored, and PATH is restored before the
    // assertions, which may leave the test early.
    QThreadPool::globalInstance()->waitForDone();
    qputenv("PATH", path);

    ASSERT_TRUE(arrived);
    QFile written(opened);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("https://example.com/help?lang=ar\n"));
    // Gives a late refusal callback time to run before `refused` is checked.
    settle();
    EXPECT_FALSE(refused);
}

} // namespace
} // namespace zorvi::app
