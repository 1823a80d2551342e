/*
 * Follows one count of the home figures through two hand-run queues that stand in for the worker
 * and the main thread. refreshStats() queues a job in background, which reads the log lines and
 * hands its result on to main, where the store publishes it. Each queue moves only when a test
 * runs it, so a test can look between the steps or let two counts finish in the wrong order.
 */
#include "Ports/AppMetric.h"
#include "SettingsStore/FakeProfileService.h"
#include "SettingsStore/SettingsStore.h"
#include "TestSupport/ManualTimers.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace zorvi::test {
namespace {

// The home figures as the store counts them from the metrics log: off the
// main thread, published on it, the last count asked winning.
class SettingsStoreStatsTest : public testing::Test {
protected:
    std::unique_ptr<SettingsStore> makeStore()
    {
        SettingsStore::Collaborators collaborators {
            service,
            std::make_shared<InMemoryDefaults>(),
            [this] { return clock; },
            [] { return std::string("id"); },
            timers.after(),
        };
        collaborators.metricsLines = [this] {
            ++reads;
            return lines;
        };
        // A fixed zone keeps the day boundaries, and with them the expected slots of the week, the
        // same on every machine.
        collaborators.calendar = HistoryCalendar {"UTC"};
        collaborators.background = [this](std::function<void()> work) { background.push_back(std::move(work)); };
        collaborators.onMain = [this](std::function<void()> work) { main.push_back(std::move(work)); };
        auto made = std::make_unique<SettingsStore>(std::move(collaborators));
        made->onChange = [this](StoreChange change) { changes.push_back(change); };
        return made;
    }

    std::string delivered(std::int64_t words, TimePoint at) const
    {
        AppMetric metric;
        metric.id = "m";
        metric.appId = "org.gnome.TextEditor";
        metric.outcome = std::string(AppMetric::Outcome::inserted);
        metric.words = words;
        metric.audioMs = 3000;
        metric.totalMs = 200;
        return metric.jsonLine(at);
    }

    // Each job is taken off the queue before it runs, so a job may add more to the same queue and
    // they are run as well.
    static void run(std::deque<std::function<void()>>& jobs)
    {
        while (!jobs.empty()) {
            auto job = std::move(jobs.front());
            jobs.pop_front();
            job();
        }
    }

    std::shared_ptr<FakeProfileService> service {std::make_shared<FakeProfileService>()};
    TimePoint clock {std::chrono::seconds(1'700'000'000)};
    ManualTimers timers;
    std::vector<std::string> lines;
    int reads {0};
    std::deque<std::function<void()>> background;
    std::deque<std::function<void()>> main;
    std::vector<StoreChange> changes;
    // Declared last because makeStore() uses the service and the timers while the members are
    // being initialised. It is also destroyed first, before the queues and counters that its
    // callbacks refer to.
    std::unique_ptr<SettingsStore> store {makeStore()};
};

TEST_F(SettingsStoreStatsTest, CountsTheLogOffTheMainThreadAndPublishesOnIt)
{
    // The clock stands at 22:13:20 UTC, so one hour earlier is still today, slot 6 of the week.
    // Going back 48 hours lands two days earlier, in slot 4, and does not count towards today.
    lines = {delivered(120, clock - std::chrono::hours(1)), delivered(30, clock - std::chrono::hours(48))};
    store->refreshStats();
    EXPECT_EQ(reads, 0) << "the log is read on the worker";
    EXPECT_EQ(store->stats(), HomeStats::empty);
    run(background);
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(store->stats(), HomeStats::empty) << "published only on the main thread";
    run(main);
    EXPECT_EQ(store->stats().wordsToday, 120);
    EXPECT_EQ(store->stats().week[6], 120);
    EXPECT_EQ(store->stats().week[4], 30);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), StoreChange::stats), 1);

    // The same figures again change nothing.
    store->refreshStats();
    run(background);
    run(main);
    EXPECT_EQ(std::count(changes.begin(), changes.end(), StoreChange::stats), 1);
}

TEST_F(SettingsStoreStatsTest, ALaterCountWinsOverAnEarlierOneThatFinishesLast)
{
    lines = {delivered(10, clock)};
    store->refreshStats();
    // The first job is set aside without running, so the second refresh can finish before it.
    auto earlier = std::move(background.front());
    background.pop_front();

    lines = {delivered(10, clock), delivered(25, clock)};
    store->refreshStats();
    run(background);
    run(main);
    // The newer count covers both lines: 10 and 25 make 35.
    EXPECT_EQ(store->stats().wordsToday, 35);

    earlier();
    run(main);
    EXPECT_EQ(store->stats().wordsToday, 35) << "the stale count is dropped";
}

} // namespace
} // namespace zorvi::test
