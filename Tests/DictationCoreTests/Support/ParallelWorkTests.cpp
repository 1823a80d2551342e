/*
 * Checks that ParallelWork::forChunks covers a range in bounded chunks and passes a failure back
 * to the caller. The callbacks may run at the same time on several threads, so they share only
 * atomics.
 */
#include "Support/ParallelWork.h"

#include <atomic>
#include <gtest/gtest.h>
#include <stdexcept>
#include <vector>

namespace zorvi {
namespace {

TEST(ParallelWork, EveryIndexRunsOnceInChunksOfAtMostTheSize)
{
    for (const std::size_t count : {std::size_t {0}, std::size_t {1}, std::size_t {7}, std::size_t {1'000}}) {
        std::vector<std::atomic<int>> runs(count);
        std::atomic<bool> oversized {false};
        ParallelWork::forChunks(count, 16, [&](std::size_t begin, std::size_t end) {
            // An empty chunk sets the flag as well, so a count of 0 must not call back with
            // nothing to do.
            if (end - begin > 16 || begin >= end)
                oversized = true;
            for (std::size_t index = begin; index < end; ++index)
                ++runs[index];
        });
        EXPECT_FALSE(oversized) << count;
        for (std::size_t index = 0; index < count; ++index)
            ASSERT_EQ(runs[index].load(), 1) << count << " " << index;
    }
}

TEST(ParallelWork, TheFirstFailureComesBackOnceEveryThreadStopped)
{
    std::atomic<int> running {0};
    std::atomic<int> stillRunningAtTheEnd {0};
    EXPECT_THROW(ParallelWork::forChunks(10'000, 10,
                     [&](std::size_t begin, std::size_t) {
                         // The throwing chunk skips its decrement, so exactly 1 remains if the
                         // others have finished. The test needs a chunk that starts at 500.
                         ++running;
                         if (begin == 500)
                             throw std::runtime_error("broken");
                         --running;
                     }),
        std::runtime_error);
    stillRunningAtTheEnd = running.load();
    // Only the failed chunk never finished; nothing was still running once the call returned.
    EXPECT_EQ(stillRunningAtTheEnd.load(), 1);
}

} // namespace
} // namespace zorvi
