#include "AppTestSupport/HangWatch.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <string>

namespace zorvi::test {
namespace {

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size())
        ++count;
    return count;
}

// A test that never ends fails by its own name, with the stacks of its
// threads, and ends its program (HangWatchProbe.cpp).
TEST(HangWatch, AHungTestEndsItsProgramByItsNameWithTheStacksOfItsThreads)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
    environment.remove(QStringLiteral("GTEST_SHARD_INDEX"));
    environment.insert(QStringLiteral("ZORVI_TEST_HANG_SECONDS"), QStringLiteral("1"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QStringLiteral(ZORVI_HANG_WATCH_PROBE), {});
    // Bounded by the watch's own wait for gdb.
    ASSERT_TRUE(program.waitForFinished(600000));
    const std::string output = program.readAll().toStdString();

    EXPECT_EQ(program.exitStatus(), QProcess::CrashExit) << output;
    EXPECT_EQ(occurrences(output, "[  HANGS   ] HangWatchProbe.WaitsForever"), 2u) << output;
    EXPECT_EQ(occurrences(output, "[       OK ]"), 0u) << output;
    // Both waiting threads and the watch's own: gdb names each thread's
    // functions, each thread's own trace at least tells its place.
    EXPECT_GE(occurrences(output, "\nThread "), 3u) << output;
    if (output.find("no stacks from gdb") == std::string::npos) {
        EXPECT_GE(occurrences(output, "::waitForever"), 2u) << output;
    }
}

} // namespace
} // namespace zorvi::test
