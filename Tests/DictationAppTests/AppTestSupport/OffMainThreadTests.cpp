/*
 * Checks that OffMainThread runs its work off the main thread, passes its result or exception to
 * the awaiting coroutine and resumes that coroutine on the main thread. awaitTask drives the
 * coroutines from the test body by running the main event loop.
 */
#include "QtSupport/OffMainThread.h"

#include "AppTestSupport/AwaitTask.h"

#include <QCoro/QCoroTask>
#include <QThread>
#include <QTimer>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace zorvi;
using namespace zorvi::app;
using zorvi::test::awaitTask;

namespace {

struct Threads {
    QThread* work {nullptr};
    QThread* resumed {nullptr};
    int value {0};
};

QCoro::Task<Threads> runOffMain(std::shared_future<int> released)
{
    Threads threads;
    OffMainThread waiting([&threads, released] {
        threads.work = QThread::currentThread();
        // Run on the main thread instead, it could never see the value.
        return released.wait_for(std::chrono::seconds(5)) == std::future_status::ready ? released.get() : -1;
    });
    threads.value = co_await waiting;
    threads.resumed = QThread::currentThread();
    co_return threads;
}

QCoro::Task<void> failOffMain()
{
    OffMainThread failing([] { throw std::runtime_error("undecodable"); });
    co_await failing;
}

} // namespace

TEST(OffMainThread, WorkRunsWhileTheMainLoopGoesOnAndResumesOnTheMainThread)
{
    // The work waits for a value that only the main loop hands over.
    std::promise<int> release;
    const std::shared_future<int> released = release.get_future().share();
    // Fires only once awaitTask runs the loop. If the work blocked that loop, its wait would give
    // up after 5 s and the value would be -1, not 42.
    QTimer::singleShot(10, [&release] { release.set_value(42); });
    const Threads threads = awaitTask(runOffMain(released));

    QThread* main = QCoreApplication::instance()->thread();
    EXPECT_EQ(threads.value, 42);
    EXPECT_NE(threads.work, main);
    EXPECT_EQ(threads.resumed, main);
}

TEST(OffMainThread, WhatTheWorkThrowsReachesTheAwaitingCoroutine)
{
    // The exception leaves co_await in failOffMain, is stored by capture and rethrown here by
    // awaitTask.
    EXPECT_THROW(awaitTask(failOffMain()), std::runtime_error);
}
