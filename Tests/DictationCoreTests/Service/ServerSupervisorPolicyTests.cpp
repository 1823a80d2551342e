#include "Service/ProcFiles.h"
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

TEST(ProcFiles, ListeningInodesOnThePort)
{
    // Port 4320 is 0x10E0.
    const std::string_view tcp
        = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 0100007F:10E0 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5551 1 0 100\n"
          "   1: 0100007F:10E0 0100007F:9C40 01 00000000:00000000 00:00000000 00000000  1000        0 5552 1 0 20\n"
          "   2: 0100007F:10E1 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 5553 1 0 100\n"
          "   3: 00000000:10E0 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 0 1 0 100\n"
          "garbage\n";
    EXPECT_EQ(ProcFiles::listeningInodes(tcp, 4320), std::vector<std::uint64_t> {5551});

    const std::string_view tcp6
        = "  sl  local_address                         remote_address                        st tx_queue rx_queue "
          "tr tm->when retrnsmt   uid  timeout inode\n"
          "   0: 00000000000000000000000001000000:10E0 00000000000000000000000000000000:0000 0A 00000000:00000000 "
          "00:00000000 00000000  1000        0 7001 1 0 100\n";
    EXPECT_EQ(ProcFiles::listeningInodes(tcp6, 4320), std::vector<std::uint64_t> {7001});
}

TEST(ProcFiles, SocketLinksAndCommandLines)
{
    EXPECT_EQ(ProcFiles::socketInode("socket:[5551]"), 5551u);
    EXPECT_EQ(ProcFiles::socketInode("pipe:[5551]"), std::nullopt);
    EXPECT_EQ(ProcFiles::socketInode("socket:[]"), std::nullopt);
    EXPECT_EQ(ProcFiles::socketInode("/dev/null"), std::nullopt);
    EXPECT_EQ(ProcFiles::commandLine(std::string_view("node\0server.mjs\0", 16)), "node server.mjs");
}
