/*
 * Runs the relaunch helper for real: a sleep process stands for the app that is ending, and a
 * small script for the program to start, which writes its arguments to a marker file.
 */
#include "AppTestSupport/EventLoop.h"
#include "Platform/RelaunchHelper.h"
#include "TestSupport/TempFolder.h"

#include <QFile>
#include <QProcess>
#include <fstream>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

TEST(RelaunchHelper, StartsTheExecutableOnlyAfterTheProcessEnded)
{
    fixtures::TempFolder temp;
    const auto marker = temp / "started";
    const auto program = temp / "zorvi with space";
    // The stream is a temporary, closed at the end of this statement; Linux refuses to run a file
    // still open for writing.
    std::ofstream(program) << "#!/bin/sh\necho \"$@\" > '" << marker.string() << "'\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);

    const QStringList shell = RelaunchHelper::shellArguments(QStringLiteral("/opt/zorvi"), 42);
    EXPECT_EQ(shell.at(2), QStringLiteral("/opt/zorvi"));
    EXPECT_EQ(shell.at(3), QStringLiteral("42"));

    QProcess waited;
    waited.start(QStringLiteral("sleep"), {QStringLiteral("0.6")});
    ASSERT_TRUE(waited.waitForStarted());
    ASSERT_TRUE(RelaunchHelper::start(
        QString::fromStdString(program.string()), waited.processId(), {QStringLiteral("--from-update")}));
    // 300 ms falls well within the 0.6 s sleep, so a marker now would mean a start too early.
    test::settle(300);
    EXPECT_FALSE(std::filesystem::exists(marker));
    ASSERT_TRUE(waited.waitForFinished());
    // The shell creates the marker before echo fills it, so existence alone could give an empty
    // line.
    ASSERT_TRUE(
        test::waitUntil([&] { return std::filesystem::exists(marker) && std::filesystem::file_size(marker) > 0; }));
    std::ifstream input(marker);
    std::string line;
    std::getline(input, line);
    EXPECT_EQ(line, "--from-update");

    EXPECT_FALSE(RelaunchHelper::start(QString(), waited.processId()));
}

} // namespace
} // namespace zorvi::app
