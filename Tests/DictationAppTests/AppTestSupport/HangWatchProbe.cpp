// A test program whose one test never ends, on its main thread and on
// another: its hang watch must end it by the test's name, with both stacks
// (AppTestSupport/HangWatchTests.cpp).
#include "AppTestSupport/HangWatch.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

__attribute__((noinline)) void waitForever(std::mutex& mutex, std::condition_variable& never)
{
    std::unique_lock lock(mutex);
    never.wait(lock, [] { return false; });
}

TEST(HangWatchProbe, WaitsForever)
{
    std::mutex mutex;
    std::condition_variable never;
    std::thread beside([&] { waitForever(mutex, never); });
    waitForever(mutex, never);
    beside.join();
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zorvi::test::HangWatch::install();
    return RUN_ALL_TESTS();
}
