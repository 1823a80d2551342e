#include "Service/ServerSupervisorPolicy.h"

#include <gtest/gtest.h>

using namespace zorvi;
using namespace std::chrono_literals;

TEST(ServerSupervisorPolicy, ProcessIdsAboveOneOnly)
{
    const std::pair<std::string_view, std::optional<int>> cases[] = {
        {"4242\n", 4242},
        {"  +17 \t", 17},
        {"2", 2},
        {"1", std::nullopt},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"-4242", std::nullopt},
        {"", std::nullopt},
        {"12ab", std::nullopt},
        {"4 2", std::nullopt},
        {"99999999999", std::nullopt},
        {"+", std::nullopt},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ServerSupervisorPolicy::processId(text), expected) << text;
}

TEST(ServerSupervisorPolicy, TokenMustBeSixtyFourHexDigits)
{
    EXPECT_TRUE(ServerSupervisorPolicy::isValidToken(std::string(64, 'a')));
    EXPECT_TRUE(ServerSupervisorPolicy::isValidToken(std::string(32, 'F') + std::string(32, '0')));
    EXPECT_FALSE(ServerSupervisorPolicy::isValidToken(std::string(63, 'a')));
    EXPECT_FALSE(ServerSupervisorPolicy::isValidToken(std::string(65, 'a')));
    EXPECT_FALSE(ServerSupervisorPolicy::isValidToken(std::string(64, 'g')));
    // Would split the Authorization header if it got there.
    EXPECT_FALSE(ServerSupervisorPolicy::isValidToken(std::string(62, 'a') + "\r\n"));
}

TEST(ServerSupervisorPolicy, StaleServerNeedsOurScript)
{
    const std::string_view dir = "/home/u/.local/share/Zorvi/server";
    EXPECT_TRUE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", dir, dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", "/home/u/other", dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", std::string(dir) + "/", dir));
    EXPECT_TRUE(ServerSupervisorPolicy::isStaleServer("node /opt/x/server/server.mjs", "/", dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("python3 -m http.server 4320", dir, dir));
}

TEST(ServerSupervisorPolicy, LogRotatesStrictlyAboveFiveMebibytes)
{
    EXPECT_FALSE(ServerSupervisorPolicy::shouldRotateLog(5'242'880));
    EXPECT_TRUE(ServerSupervisorPolicy::shouldRotateLog(5'242'881));
}

TEST(ServerSupervisorPolicy, RestartBackoffResetsOnlyAfterThirtySecondsOfUptime)
{
    const TimePoint launched = fromUnixSeconds(1'700'000'000);
    RetryBackoff backoff;
    std::vector<double> delays;
    for (int i = 0; i < 6; ++i)
        delays.push_back(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 10s).count());
    EXPECT_EQ(delays, (std::vector<double> {0.5, 1, 2, 4, 8, 8}));

    EXPECT_EQ(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 30s).count(), 8);
    EXPECT_EQ(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 31s).count(), 0.5);
    EXPECT_EQ(backoff.peek().count(), 1);
}
