/*
 * Checks the rules for supervising a local server process: reading its process id and token,
 * recognising a stale server, rotating the log, and spacing restarts and health checks. The policy
 * decides from values passed in, so the tests need no process and no clock. State that lasts
 * between calls, the backoff and the count of slow looks, belongs to the caller.
 */
#include "Service/ServerSupervisorPolicy.h"

#include <gtest/gtest.h>

using namespace zorvi;
using namespace std::chrono_literals;

TEST(ServerSupervisorPolicy, ProcessIdsAboveOneOnly)
{
    // Surrounding whitespace and a plus sign are accepted. On POSIX systems 0 and negative numbers
    // address groups of processes and 1 is the init process, so none of them may pass as a server
    // to signal. A number too large for int is refused, not wrapped.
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
    // The arguments are the command line, the process's working directory and our server
    // directory. A relative server.mjs counts only if the two directories match exactly, so even a
    // trailing slash fails. A full path ending in server/server.mjs matches from another
    // directory, but "http.server" is no match.
    EXPECT_TRUE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", dir, dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", "/home/u/other", dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("/usr/bin/node server.mjs", std::string(dir) + "/", dir));
    EXPECT_TRUE(ServerSupervisorPolicy::isStaleServer("node /opt/x/server/server.mjs", "/", dir));
    EXPECT_FALSE(ServerSupervisorPolicy::isStaleServer("python3 -m http.server 4320", dir, dir));
}

TEST(ServerSupervisorPolicy, LogRotatesStrictlyAboveFiveMebibytes)
{
    // 5 × 1,024 × 1,024 = 5,242,880, and a log of exactly that size stays.
    EXPECT_FALSE(ServerSupervisorPolicy::shouldRotateLog(5'242'880));
    EXPECT_TRUE(ServerSupervisorPolicy::shouldRotateLog(5'242'881));
}

TEST(ServerSupervisorPolicy, RestartBackoffResetsOnlyAfterThirtySecondsOfUptime)
{
    const TimePoint launched = fromUnixSeconds(1'700'000'000);
    RetryBackoff backoff;
    std::vector<double> delays;
    // Each run lasts only 10 seconds, so the delay doubles from 0.5 until it is capped at 8.
    for (int i = 0; i < 6; ++i)
        delays.push_back(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 10s).count());
    EXPECT_EQ(delays, (std::vector<double> {0.5, 1, 2, 4, 8, 8}));

    // Exactly 30 seconds of uptime does not reset the backoff; 31 does. The delay is then 0.5
    // again and the backoff has moved on to 1, which peek reads without advancing it.
    EXPECT_EQ(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 30s).count(), 8);
    EXPECT_EQ(ServerSupervisorPolicy::restartDelay(backoff, launched, launched + 31s).count(), 0.5);
    EXPECT_EQ(backoff.peek().count(), 1);
}

namespace {

// The supervisor's looks at servers that each take `startsIn` to answer and
// listen until then; the uptime at which one answered, and the launches it took.
struct Converged {
    std::optional<Seconds> uptime;
    int launches {0};
};

// Plays the supervisor's loop on computed time: it looks, and if the server has not answered it
// either waits longer or ends it and launches again. With startsIn 10 the first look, at 15
// seconds, already succeeds on launch 1.
Converged superviseSlowStarts(Seconds startsIn, int launchesAllowed)
{
    const Seconds first {15.0};
    // Declared outside the launch loop, so the patience gained on one launch carries over to the
    // next.
    int slowLooks = 0;
    for (int launch = 1; launch <= launchesAllowed; ++launch) {
        Seconds uptime = ServerSupervisorPolicy::healthCheckDelay(first, slowLooks);
        for (;;) {
            if (uptime >= startsIn)
                return {uptime, launch};
            if (ServerSupervisorPolicy::unanswered(true, ServerSupervisorPolicy::Motion::moved, slowLooks)
                == ServerSupervisorPolicy::Unanswered::endServer)
                break;
            ++slowLooks;
            uptime += ServerSupervisorPolicy::healthCheckDelay(first, slowLooks);
        }
    }
    return {std::nullopt, launchesAllowed};
}

} // namespace

TEST(ServerSupervisorPolicy, AListeningServerSlowToAnswerIsGivenLongerUntilItStarts)
{
    // On a loaded machine a start may take several times the first look's delay.
    for (const double seconds : {10.0, 16.0, 40.0, 100.0, 200.0, 400.0}) {
        const Converged converged = superviseSlowStarts(Seconds(seconds), 3);
        // ASSERT stops the test here, because the next line dereferences the uptime.
        ASSERT_TRUE(converged.uptime) << seconds;
        EXPECT_GE(converged.uptime->count(), seconds);
        // The slow start is not ended and begun again.
        EXPECT_EQ(converged.launches, 1) << seconds;
    }
}

TEST(ServerSupervisorPolicy, AServerThatListensAndStandsStillOrIsSlowAtEveryLookIsEnded)
{
    using ServerSupervisorPolicy::Motion;
    using ServerSupervisorPolicy::Unanswered;
    // Taken from the policy, so the boundary rows follow if the limit changes.
    constexpr int limit = ServerSupervisorPolicy::slowLooksLimit;
    struct Case {
        bool listening;
        Motion motion;
        int slowLooks;
        Unanswered expected;
    };
    // Standing still ends a server only if it is listening. Once slowLooks reaches the limit, the
    // server is ended whatever the other two values are.
    for (const Case& c : {
             // Hung: up and listening, and no CPU time used since the last look.
             Case {true, Motion::stoodStill, 0, Unanswered::endServer},
             Case {true, Motion::stoodStill, 2, Unanswered::endServer},
             // Still starting: working, or not listening yet, or nothing tells otherwise.
             Case {true, Motion::moved, 0, Unanswered::lookAgain},
             Case {true, Motion::moved, limit - 1, Unanswered::lookAgain},
             Case {false, Motion::stoodStill, 0, Unanswered::lookAgain},
             Case {false, Motion::moved, 2, Unanswered::lookAgain},
             Case {true, Motion::unknown, 1, Unanswered::lookAgain},
             // Patience has a bound.
             Case {true, Motion::moved, limit, Unanswered::endServer},
             Case {false, Motion::unknown, limit, Unanswered::endServer},
         }) {
        EXPECT_EQ(ServerSupervisorPolicy::unanswered(c.listening, c.motion, c.slowLooks), c.expected)
            << c.listening << " " << static_cast<int>(c.motion) << " " << c.slowLooks;
    }
    // The looks grow, and stop growing: a hung server still ends in bounded time.
    const Seconds first {15.0};
    Seconds previous {0.0};
    // Each delay must exceed the one before, up to and including the limit. After the loop,
    // previous holds the longest delay, which limit + 3 must not exceed.
    for (int looks = 0; looks <= limit; ++looks) {
        EXPECT_GT(ServerSupervisorPolicy::healthCheckDelay(first, looks), previous) << looks;
        previous = ServerSupervisorPolicy::healthCheckDelay(first, looks);
    }
    EXPECT_EQ(ServerSupervisorPolicy::healthCheckDelay(first, limit + 3), previous);
    EXPECT_EQ(ServerSupervisorPolicy::healthCheckDelay(first, 0), first);
}
