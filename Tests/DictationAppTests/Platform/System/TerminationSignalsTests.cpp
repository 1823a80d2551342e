/*
 * Raises real signals in the test process and checks that they come out as Qt signals, in the
 * order raised, once the event loop runs.
 */
#include "Platform/System/TerminationSignals.h"

#include "AppTestSupport/EventLoop.h"

#include <csignal>
#include <gtest/gtest.h>
#include <vector>

using namespace zorvi::app;

TEST(TerminationSignals, EachSignalReachesTheMainLoop)
{
    TerminationSignals signals;
    // Must hold before anything is raised: with no handler in place, SIGTERM's default action
    // would end the test program.
    ASSERT_TRUE(signals.installed());
    std::vector<int> received;
    QObject::connect(&signals, &TerminationSignals::received, [&](int number) { received.push_back(number); });

    for (const int number : {SIGTERM, SIGHUP, SIGINT})
        ASSERT_EQ(std::raise(number), 0);
    // Nothing arrives before the event loop runs: the handler only wrote to the pipe.
    EXPECT_TRUE(received.empty());
    EXPECT_TRUE(zorvi::test::waitUntil([&] { return received.size() == 3; }, 5000));
    EXPECT_EQ(received, (std::vector<int> {SIGTERM, SIGHUP, SIGINT}));
}
