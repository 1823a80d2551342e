#include "Platform/System/BackgroundLaunch.h"

#include "AppTestSupport/EventLoop.h"

#include <QCoreApplication>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <atomic>
#include <future>
#include <gtest/gtest.h>
#include <optional>

namespace zorvi::app {
namespace {

using test::settle;
using test::waitUntil;

bool onMainThread()
{
    return QThread::currentThread() == QCoreApplication::instance()->thread();
}

TEST(BackgroundLaunch, AStartThatTakesItsTimeLeavesTheMainThreadFree)
{
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> started {false};
    std::atomic<bool> startedOnMain {true};
    bool refused = false;
    BackgroundLaunch::run(
        [&, released] {
            startedOnMain = onMainThread();
            started = true;
            released.wait_for(std::chrono::seconds(60));
            return true;
        },
        [&] { refused = true; });

    // The start still waits, and the main thread's own work goes on meanwhile.
    bool ticked = false;
    QTimer::singleShot(0, [&] { ticked = true; });
    EXPECT_TRUE(waitUntil([&] { return ticked && started; }));
    EXPECT_FALSE(startedOnMain);

    release.set_value();
    QThreadPool::globalInstance()->waitForDone();
    settle();
    EXPECT_FALSE(refused) << "a start that went well is not reported";
}

TEST(BackgroundLaunch, ARefusedStartIsToldOnTheMainThread)
{
    std::optional<bool> toldOnMain;
    BackgroundLaunch::run([] { return false; }, [&] { toldOnMain = onMainThread(); });
    ASSERT_TRUE(waitUntil([&] { return toldOnMain.has_value(); }));
    EXPECT_TRUE(*toldOnMain);
}

} // namespace
} // namespace zorvi::app
