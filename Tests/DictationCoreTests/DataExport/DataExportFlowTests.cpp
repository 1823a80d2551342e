/*
 * Tests the two parties that follow a data export: the flow behind the open panel, and the watch
 * that remembers a requested export and gives notice when it is ready. Both ask the same scripted
 * service, whose answers wait until a test supplies them, and both schedule work through timers a
 * test fires by hand. Time comes from a separate variable, so firing a timer does not move the
 * clock; a test that needs both must do both. Leaving an answer or a timer outstanding while the
 * panel closes, the account changes or the object dies is how stale callbacks are tried.
 */
#include "DataExport/DataExportFlow.h"
#include "DataExport/DataExportPort.h"
#include "DataExport/ExportReadyWatch.h"
#include "DataExport/UserDefaultsExportFlags.h"
#include "Support/TimerLimits.h"
#include "Twins/InMemoryDefaults.h"

#include <cmath>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

// The service's export calls, answered when the test says so.
struct ScriptedExport final : DataExportPort {
    void status(std::function<void(std::optional<ExportStatus>)> completion) override
    {
        statusAsks.push_back(std::move(completion));
    }
    void request(std::function<void(ExportRequestAnswer)> completion) override
    {
        requests.push_back(std::move(completion));
    }
    void answerStatus(std::optional<ExportStatus> status)
    {
        // Answers go out oldest first. With nothing asked, the assertion fails the test instead of
        // reading an empty list.
        ASSERT_FALSE(statusAsks.empty());
        // Taken out of the list before it is called, since the completion may ask again and add to
        // the same list while it runs.
        auto completion = std::move(statusAsks.front());
        statusAsks.erase(statusAsks.begin());
        completion(status);
    }
    void answerRequest(ExportRequestAnswer answer)
    {
        ASSERT_FALSE(requests.empty());
        auto completion = std::move(requests.front());
        requests.erase(requests.begin());
        completion(answer);
    }

    std::vector<std::function<void(std::optional<ExportStatus>)>> statusAsks;
    std::vector<std::function<void(ExportRequestAnswer)>> requests;
};

// Delayed calls that run only when the test fires them.
struct ManualTimers {
    After after()
    {
        // The returned function points back at this object, so the timers must outlive whatever
        // schedules with it.
        return [this](Seconds delay, std::function<void()> work) { pending.push_back({delay, std::move(work)}); };
    }
    std::vector<Seconds> delays() const
    {
        std::vector<Seconds> out;
        for (const auto& timer : pending)
            out.push_back(timer.delay);
        return out;
    }
    // Goes by the order of scheduling and ignores the delays. The entry is removed first because
    // the work may schedule the next timer.
    void fireOldest()
    {
        ASSERT_FALSE(pending.empty());
        auto work = std::move(pending.front().work);
        pending.erase(pending.begin());
        work();
    }

    struct Timer {
        Seconds delay;
        std::function<void()> work;
    };
    std::vector<Timer> pending;
};

const TimePoint exportStart = fromUnixSeconds(1'800'000'000);

class DataExportFlowTest : public testing::Test {
protected:
    DataExportFlowTest()
    {
        flow.setOnChange([this] { ++changes; });
        flow.setOnRequested([this] { ++requested; });
        flow.setOnReady([this] { ++readies; });
    }

    ScriptedExport api;
    ManualTimers timers;
    TimePoint now {exportStart};
    // Built from the three members above it, so it has to stay declared after them.
    DataExportFlow flow {api, [this] { return now; }, timers.after()};
    int changes {0};
    int requested {0};
    int readies {0};
};

TEST_F(DataExportFlowTest, ARequestBuildsOnceAndMapsTheAnswers)
{
    flow.request();
    // A second request while the first is building is ignored: one call to the service and one
    // change are all that follow.
    flow.request();
    EXPECT_EQ(flow.state(), DataExportState {ExportBuilding {}});
    EXPECT_EQ(api.requests.size(), 1U);
    // An export already in progress counts as a successful request, so the state stays building
    // and onRequested is called.
    api.answerRequest(ExportRequestAnswer::inProgress);
    EXPECT_EQ(requested, 1);
    EXPECT_EQ(changes, 1);

    struct Case {
        ExportRequestAnswer answer;
        DataExportState state;
        int requested;
    };
    const Case cases[] = {
        {ExportRequestAnswer::building, ExportBuilding {}, 1},
        {ExportRequestAnswer::limit, ExportLimited {}, 0},
        {ExportRequestAnswer::failed, ExportFailed {}, 0},
    };
    for (const auto& c : cases) {
        // Back to idle, because a flow still building from the previous case would ignore the next
        // request.
        flow.reset();
        requested = 0;
        flow.request();
        api.answerRequest(c.answer);
        EXPECT_EQ(flow.state(), c.state);
        EXPECT_EQ(requested, c.requested);
    }
    // A request may follow any state but building, a ready one included.
    flow.panelOpened();
    api.answerStatus(ExportReady {exportStart + 1h});
    flow.request();
    EXPECT_EQ(flow.state(), DataExportState {ExportBuilding {}});
    EXPECT_EQ(api.requests.size(), 1U);
}

TEST_F(DataExportFlowTest, PollsEveryFourSecondsWhileBuildingAndThePanelShows)
{
    flow.panelOpened();
    api.answerStatus(ExportBuilding {});
    // A building answer arms exactly one timer, and the next is armed only by the answer to the
    // question that timer asks.
    ASSERT_EQ(timers.delays(), std::vector<Seconds> {Seconds(4)});

    timers.fireOldest();
    ASSERT_EQ(api.statusAsks.size(), 1U);
    api.answerStatus(ExportBuilding {});
    timers.fireOldest();
    // No answer at all leaves the state as it was, unlike the failed status below, which ends the
    // polling.
    api.answerStatus(std::nullopt);
    EXPECT_EQ(flow.state(), DataExportState {ExportBuilding {}});
    ASSERT_EQ(timers.pending.size(), 1U) << "a failed question keeps polling";

    timers.fireOldest();
    api.answerStatus(ExportFailed {});
    EXPECT_EQ(flow.state(), DataExportState {ExportFailed {}});
    EXPECT_TRUE(timers.pending.empty());
    EXPECT_TRUE(api.statusAsks.empty());
}

TEST_F(DataExportFlowTest, ClosingThePanelCancelsThePollAndReopeningStartsAfresh)
{
    flow.panelOpened();
    api.answerStatus(ExportBuilding {});
    flow.panelClosed();
    // These timers cannot be withdrawn, so the poll still fires after the panel has closed and
    // must recognise that it is out of date.
    timers.fireOldest();
    EXPECT_TRUE(api.statusAsks.empty());

    flow.panelOpened();
    api.answerStatus(ExportBuilding {});
    EXPECT_EQ(timers.delays(), std::vector<Seconds> {Seconds(4)});
    timers.fireOldest();
    EXPECT_EQ(api.statusAsks.size(), 1U);
}

TEST_F(DataExportFlowTest, AReadyExportExpiresIntoIdle)
{
    flow.panelOpened();
    api.answerStatus(ExportReady {exportStart + 90s});
    EXPECT_EQ(flow.state(), DataExportState {ExportReady {exportStart + 90s}});
    EXPECT_EQ(readies, 1);
    EXPECT_EQ(timers.delays(), std::vector<Seconds> {Seconds(90)});

    // The getter knows before the timer fires.
    now = exportStart + 90s;
    // Reaching the expiry exactly already counts as expired. The timer's remaining job is to
    // announce the change to listeners.
    EXPECT_EQ(flow.state(), DataExportState {ExportIdle {}});
    const int before = changes;
    timers.fireOldest();
    EXPECT_EQ(changes, before + 1);
    EXPECT_EQ(flow.state(), DataExportState {ExportIdle {}});

    // An answer that is ready but already expired does not count as ready.
    flow.panelClosed();
    flow.panelOpened();
    api.answerStatus(ExportReady {exportStart});
    EXPECT_EQ(readies, 1);
}

TEST_F(DataExportFlowTest, AFarExpiryIsClampedAndReArmed)
{
    flow.panelOpened();
    api.answerStatus(ExportReady {exportStart + std::chrono::hours(24 * 40)});
    // 40 days exceed the longest delay of 24 days, or 2,073,600 s. When that timer fires the
    // export is still valid, so it is armed again for the 16 days that remain.
    EXPECT_EQ(timers.delays(), std::vector<Seconds> {Seconds(2073600)});
    now = exportStart + std::chrono::hours(24 * 24);
    timers.fireOldest();
    EXPECT_EQ(timers.delays(), std::vector<Seconds> {Seconds(16 * 24 * 3600)});

    // Every ready answer calls onReady, even when nothing changed.
    flow.panelClosed();
    flow.panelOpened();
    api.answerStatus(ExportReady {exportStart + std::chrono::hours(24 * 40)});
    EXPECT_EQ(readies, 2);
}

TEST_F(DataExportFlowTest, AnswersOfAnEarlierSignInAreDropped)
{
    flow.panelOpened();
    flow.request();
    // Both a status question and a request are outstanding here; neither answer may change the
    // state, call onReady or arm a timer afterwards.
    flow.reset();
    EXPECT_EQ(flow.state(), DataExportState {ExportIdle {}});
    api.answerStatus(ExportReady {exportStart + 1h});
    api.answerRequest(ExportRequestAnswer::limit);
    EXPECT_EQ(flow.state(), DataExportState {ExportIdle {}});
    EXPECT_EQ(readies, 0);
    EXPECT_TRUE(timers.pending.empty());
}

TEST_F(DataExportFlowTest, CallbacksAfterTheFlowIsGoneDoNothing)
{
    auto gone = std::make_unique<DataExportFlow>(
        api, [this] { return now; }, timers.after());
    gone->panelOpened();
    api.answerStatus(ExportBuilding {});
    // Asks a second question while the poll timer of the first answer is still pending, so that
    // both a timer and an answer outlive the flow.
    gone->panelOpened();
    gone.reset();
    timers.fireOldest();
    api.answerStatus(ExportReady {exportStart + 1h});
    EXPECT_TRUE(api.statusAsks.empty());
}

class ExportReadyWatchTest : public testing::Test {
protected:
    std::unique_ptr<ExportReadyWatch> makeWatch()
    {
        // Each call gives a new watch on the same stored flags, as a new launch would. The account
        // is read through the callback, so changing the variable affects existing watches.
        return std::make_unique<ExportReadyWatch>(
            api, flags, [this] { return account; }, [this] { return now; }, timers.after(), [this] { ++notices; });
    }

    ScriptedExport api;
    ManualTimers timers;
    InMemoryDefaults defaults;
    UserDefaultsExportFlags flags {defaults};
    std::optional<std::string> account {"u1"};
    TimePoint now {exportStart};
    int notices {0};
};

TEST_F(ExportReadyWatchTest, ARequestIsWatchedAcrossALaunchUntilReady)
{
    // The watch is a temporary and is gone after this statement; only the stored flag carries over
    // to the next one.
    makeWatch()->requested();
    EXPECT_EQ(defaults.boolean("export.requested.u1"), true);

    // The next launch: the check after the account fetch picks the flag up.
    auto watch = makeWatch();
    watch->check();
    watch->check();
    // Two checks in a row share one question, because the first is still unanswered.
    ASSERT_EQ(api.statusAsks.size(), 1U);
    api.answerStatus(ExportBuilding {});
    ASSERT_EQ(timers.delays().back(), Seconds(300));

    // Two timers must be pending for both calls to pass, yet together they may ask the service
    // only once.
    timers.fireOldest();
    timers.fireOldest();
    ASSERT_EQ(api.statusAsks.size(), 1U);
    api.answerStatus(ExportReady {exportStart + 1h});
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(defaults.contains("export.requested.u1"));

    // The flag was cleared with the notice, so a further check has nothing to ask about.
    watch->check();
    EXPECT_TRUE(api.statusAsks.empty());
}

TEST_F(ExportReadyWatchTest, EndsWithoutANoticeWhenNothingIsReadyOrTheAccountChanged)
{
    auto watch = makeWatch();
    // The ready answer expires at the current time and so counts as expired. All three answers are
    // final, so the flag is cleared without a notice.
    for (auto answer : {std::optional<ExportStatus>(ExportReady {exportStart}),
             std::optional<ExportStatus>(ExportNone {}), std::optional<ExportStatus>(ExportFailed {})}) {
        flags.set("u1", true);
        watch->check();
        api.answerStatus(answer);
        EXPECT_FALSE(flags.isSet("u1"));
    }
    EXPECT_EQ(notices, 0);

    flags.set("u1", true);
    watch->check();
    // The account changes between question and answer. The answer belongs to u1, so u2 gets no
    // notice, and u1's flag stays for its next sign-in.
    account = "u2";
    api.answerStatus(ExportReady {exportStart + 1h});
    EXPECT_TRUE(flags.isSet("u1"));
    EXPECT_EQ(notices, 0);
    EXPECT_TRUE(timers.pending.empty());

    // Names the account explicitly, because the current one is already u2 while the flag to clear
    // is u1's.
    watch->signedOut("u1");
    watch->readySeen();
    EXPECT_TRUE(defaults.keys().empty());
    account.reset();
    // Without an account there is no key to store the flag under, so nothing is written.
    watch->requested();
    EXPECT_TRUE(defaults.keys().empty());
}

TEST(TimerLimits, ClampsToZeroAndTwentyFourDays)
{
    EXPECT_EQ(TimerLimits::clamp(Seconds(-5)), Seconds(0));
    // NaN compares false with every number, so simple bounds checks could let it through; it has
    // to come out as zero.
    EXPECT_EQ(TimerLimits::clamp(Seconds(std::nan(""))), Seconds(0));
    EXPECT_EQ(TimerLimits::clamp(Seconds(4)), Seconds(4));
    EXPECT_EQ(TimerLimits::clamp(Seconds(2073600)), Seconds(2073600));
    EXPECT_EQ(TimerLimits::clamp(Seconds(1e12)), Seconds(2073600));
}

} // namespace
} // namespace zorvi
