/*
 * Checks a queue that runs its work one piece at a time on a thread of its own. async hands work
 * over and returns, while sync waits for its turn and brings back a result or an exception. Many
 * tests use sync as a barrier: once it returns, whatever was queued before it has finished, so
 * plain variables written by that work can be read. Destroying the queue drains it first.
 */
#include "Support/CapturedDiagnostics.h"
#include "Support/SerialQueue.h"

#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

namespace zorvi {
namespace {

TEST(SerialQueue, RunsWorkInOrderOnItsOwnThread)
{
    SerialQueue queue("com.zorvi.test");
    std::vector<int> order;
    std::atomic<bool> allOnQueue {true};
    for (int i = 0; i < 500; ++i) {
        queue.async([&, i] {
            // This read and write is not one atomic step; it holds because tasks never overlap.
            allOnQueue = allOnQueue && queue.isCurrent();
            order.push_back(i);
        });
    }
    const auto seen = queue.sync([&] { return order; });
    ASSERT_EQ(seen.size(), 500u);
    for (int i = 0; i < 500; ++i)
        EXPECT_EQ(seen[static_cast<std::size_t>(i)], i);
    EXPECT_TRUE(allOnQueue);
    EXPECT_FALSE(queue.isCurrent());
}

TEST(SerialQueue, SyncWaitsForEarlierWorkAndHandsBackResultOrError)
{
    SerialQueue queue("com.zorvi.test");
    std::promise<void> release;
    bool earlierDone = false;
    // The gate keeps the queue busy until the releaser thread opens it. A shared_future can be
    // copied, so the lambda stays copyable.
    queue.async([&, gate = release.get_future().share()] {
        gate.wait();
        earlierDone = true;
    });
    std::thread releaser([&] { release.set_value(); });
    EXPECT_TRUE(queue.sync([&] { return earlierDone; }));
    releaser.join();

    EXPECT_THROW(queue.sync([]() -> int { throw std::runtime_error("unreadable"); }), std::runtime_error);
    EXPECT_EQ(queue.sync([] { return std::string("still serving"); }), "still serving");
}

TEST(SerialQueue, SyncFromItsOwnWorkRunsInPlace)
{
    SerialQueue queue("com.zorvi.test");
    const auto steps = queue.sync([&] {
        std::vector<std::string> trail {"outer"};
        // Waiting for a turn here would deadlock, since the outer work already occupies the
        // queue's thread.
        queue.sync([&] { trail.push_back("inner"); });
        trail.push_back(queue.sync([] { return std::string("value"); }));
        return trail;
    });
    EXPECT_EQ(steps, (std::vector<std::string> {"outer", "inner", "value"}));
}

TEST(SerialQueue, DestructionFinishesEverythingQueued)
{
    std::vector<int> done;
    std::promise<void> release;
    {
        // The inner scope ends the queue's life before done is read; done and release are declared
        // outside because queued work uses them until then.
        SerialQueue queue("com.zorvi.test");
        queue.async([gate = release.get_future().share()] { gate.wait(); });
        for (int i = 0; i < 50; ++i)
            queue.async([&, i] { done.push_back(i); });
        // Work queued while the queue drains still runs.
        queue.async([&] { queue.async([&] { done.push_back(50); }); });
        // Opened only after everything is queued, or the destructor would wait on the gate
        // forever.
        release.set_value();
    }
    ASSERT_EQ(done.size(), 51u);
    EXPECT_EQ(done.back(), 50);
}

TEST(SerialQueue, AThrowingTaskIsLoggedAndTheQueueGoesOn)
{
    CapturedDiagnostics log;
    SerialQueue queue("com.zorvi.history", log.diagnostics());
    queue.async([] { throw std::runtime_error("disk full"); });
    // No caller waits for the async task, so its exception goes to the log; this sync makes sure
    // the line is there before it is read.
    EXPECT_EQ(queue.sync([] { return 7; }), 7);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, DiagnosticLevel::fault);
    EXPECT_EQ(log.lines()[0].text, "queue com.zorvi.history: work threw: disk full");
}

} // namespace
} // namespace zorvi
