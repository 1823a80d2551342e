#include "Service/ServerNotReady.h"
#include "Service/ServerWatch.h"
#include "TestSupport/FixedMoments.h"
#include "TestSupport/ManualTimers.h"
#include "Twins/InMemoryServerProcess.h"

#include <gtest/gtest.h>

using namespace zorvi;
using zorvi::test::ManualTimers;

namespace {

// A watch over a twin process, its time moved on by the test; the twin's
// launches are told to the watch as a real process's start would be.
class ServerWatchTest : public testing::Test {
protected:
    ServerWatchTest()
    {
        process.onLaunch = [this] { watch.launched(); };
        watch.onEnding = [this] { ++endings; };
    }

    // Moves time on a second at a time, the server's CPU time growing by
    // `cpuPerSecond` and its socket answering from `answersAt` on.
    void run(Seconds span, double cpuPerSecond, std::optional<Seconds> answersAt = std::nullopt)
    {
        for (Seconds passed {0}; passed < span; passed += Seconds {1}) {
            timers.advance(Seconds {1});
            if (process.cpu)
                process.cpu = *process.cpu + Seconds {cpuPerSecond};
            process.answering = answersAt && timers.elapsed() - launchedAt() >= *answersAt;
        }
    }

    Seconds launchedAt() const { return launchTimes.empty() ? Seconds {0} : launchTimes.back(); }

    ManualTimers timers;
    InMemoryServerProcess process;
    std::vector<Seconds> launchTimes;
    ServerWatch watch {process, Diagnostics::silent(), [this] { return fixtures::after(timers.elapsed().count()); },
        timers.after(), ServerWatch::Timing {}};
    int endings {0};
};

} // namespace

// A server that listens and then stands still (its event loop blocked, its
// request to end never handled) is ended, killed after the grace, and a new
// one launched; the new one starts with the first look's patience.
TEST_F(ServerWatchTest, AHungServerIsEndedKilledAfterTheGraceAndLaunchedAgain)
{
    process.onLaunch = [this] {
        launchTimes.push_back(timers.elapsed());
        process.cpu = Seconds {0.3};
        watch.launched();
    };
    process.onKill = [this] { watch.exited(); };
    process.listening = true;
    watch.start();
    EXPECT_EQ(watch.state(), ServerWatch::State::starting);

    run(Seconds {55}, 0.0);
    EXPECT_EQ(process.terminations, 1);
    EXPECT_EQ(endings, 1);
    EXPECT_EQ(process.kills, 1) << "asked to end, it never did";
    ASSERT_EQ(process.launches, 2);
    EXPECT_EQ(watch.state(), ServerWatch::State::restarting);
    // The first look found it moving since its launch; the second, standing still.
    EXPECT_LT(launchTimes[1], Seconds {60});

    // The new server answers, and is looked at as soon as a first launch would be.
    run(Seconds {20}, 0.1, Seconds {5});
    EXPECT_EQ(process.launches, 2);
    EXPECT_EQ(watch.state(), ServerWatch::State::running);
}

// One that ends when asked is not killed, and is launched again.
TEST_F(ServerWatchTest, AServerThatEndsWhenAskedIsNotKilled)
{
    process.onTerminate = [this] { watch.exited(); };
    process.listening = true;
    watch.start();
    run(Seconds {20}, 0.0);
    EXPECT_EQ(process.terminations, 1);
    EXPECT_EQ(process.kills, 0);
    EXPECT_EQ(process.launches, 2);
}

// A slow start on a loaded machine, its CPU time growing, is waited for
// with one launch, whether it listens early or late; until it answers it is
// starting, not restarting.
TEST_F(ServerWatchTest, ASlowStartThatKeepsWorkingIsWaitedForWithOneLaunch)
{
    for (const double seconds : {10.0, 40.0, 120.0, 400.0}) {
        for (const bool listensEarly : {true, false}) {
            ManualTimers clock;
            InMemoryServerProcess server;
            ServerWatch slow {server, Diagnostics::silent(), [&] { return fixtures::after(clock.elapsed().count()); },
                clock.after(), ServerWatch::Timing {}};
            server.onLaunch = [&] { slow.launched(); };
            slow.start();
            std::optional<ServerWatch::State> atTwentySeconds;
            for (int second = 1; second <= 500; ++second) {
                clock.advance(Seconds {1});
                server.cpu = Seconds {0.2 * second};
                server.listening = listensEarly || second >= seconds;
                server.answering = second >= seconds;
                if (second == 20)
                    atTwentySeconds = slow.state();
            }
            const std::string label = std::to_string(seconds) + (listensEarly ? " listening early" : " listening late");
            EXPECT_EQ(server.launches, 1) << label;
            EXPECT_EQ(server.terminations, 0) << label;
            EXPECT_EQ(slow.state(), ServerWatch::State::running) << label;
            if (seconds > 20) {
                EXPECT_EQ(atTwentySeconds, ServerWatch::State::starting) << label;
            }
        }
    }
}

// Still starting at every look, whether it does not listen yet or its CPU
// time cannot be read, a server is ended after the last look, and then killed
// when it does not end.
TEST_F(ServerWatchTest, PatienceEndsAfterTheLastLook)
{
    struct Case {
        const char* name;
        bool listening;
        std::optional<Seconds> cpu;
    };
    for (const Case& c : {Case {"not listening, standing still", false, Seconds {0.3}},
             Case {"listening, its CPU time unreadable", true, std::nullopt}}) {
        ManualTimers clock;
        InMemoryServerProcess server;
        ServerWatch patient {server, Diagnostics::silent(), [&] { return fixtures::after(clock.elapsed().count()); },
            clock.after(), ServerWatch::Timing {}};
        server.onLaunch = [&] { patient.launched(); };
        server.listening = c.listening;
        server.cpu = c.cpu;
        patient.start();
        clock.advance(Seconds {400});
        EXPECT_EQ(server.terminations, 0) << c.name;
        clock.advance(Seconds {100});
        EXPECT_EQ(server.terminations, 1) << c.name;
        EXPECT_EQ(server.kills, 1) << c.name;
        EXPECT_EQ(patient.state(), ServerWatch::State::restarting) << c.name;
    }
}

// A kill or look meant for a server that has ended does nothing to the next.
TEST_F(ServerWatchTest, WorkForAnEndedServerLeavesTheNextAlone)
{
    process.listening = true;
    process.cpu = Seconds {0.3};
    // Ends a moment after asked, as the grace runs; the next launch is quick.
    process.onTerminate = [this] { timers.after()(Seconds {1}, [this] { watch.exited(); }); };
    watch.start();
    run(Seconds {55}, 0.0);
    ASSERT_EQ(process.terminations, 1);
    EXPECT_EQ(process.launches, 2);
    run(Seconds {10}, 0.5);
    EXPECT_EQ(process.kills, 0);
}

TEST_F(ServerWatchTest, StoppedItNeitherLooksNorLaunches)
{
    process.listening = true;
    process.onTerminate = [this] { watch.exited(); };
    watch.start();
    watch.stop();
    run(Seconds {600}, 0.0);
    EXPECT_EQ(process.terminations, 0);
    EXPECT_EQ(process.launches, 1);
    EXPECT_EQ(watch.state(), ServerWatch::State::idle);
}

// The start's readiness check says "restarting" only where the watch restarts.
TEST(ServerNotReady, TellsWhatTheWatchDoes)
{
    using State = ServerWatch::State;
    EXPECT_EQ(ServerNotReady::of(State::restarting).status, K::localServerNotResponding);
    EXPECT_EQ(ServerNotReady::of(State::restarting).notice, NoticeKind::serverNotResponding);
    for (const State state : {State::starting, State::running}) {
        EXPECT_EQ(ServerNotReady::of(state).status, std::nullopt);
        EXPECT_EQ(ServerNotReady::of(state).notice, NoticeKind::notReady);
    }
    EXPECT_EQ(ServerNotReady::of(State::idle).status, std::nullopt);
    EXPECT_EQ(ServerNotReady::of(State::idle).notice, std::nullopt);
}
