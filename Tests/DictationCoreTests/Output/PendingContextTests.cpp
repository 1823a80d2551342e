/*
 * Checks that wait() hands over a result finished before the deadline and otherwise yields
 * nullopt.
 */
#include "Output/PendingContext.h"

#include <gtest/gtest.h>
#include <thread>

namespace zorvi {
namespace {

using namespace std::chrono_literals;

TEST(PendingContext, AReadThatNeverStartedYieldsNothing)
{
    EXPECT_EQ(PendingContext::nothing()->wait(), std::nullopt);
}

TEST(PendingContext, AFinishedReadYieldsItsResult)
{
    // Ten seconds leave the reader thread ample time on a slow machine.
    auto pending = PendingContext::started(std::chrono::steady_clock::now() + 10s);
    std::thread reader([pending] { pending->finish(TextContext {"before", "after", ""}); });
    EXPECT_EQ(pending->wait(), (TextContext {"before", "after", ""}));
    reader.join();
}

TEST(PendingContext, AReadPastItsDeadlineIsDiscarded)
{
    // The deadline has already passed, so even a later finish() must not bring the result back.
    auto pending = PendingContext::started(std::chrono::steady_clock::now() - 1ms);
    EXPECT_EQ(pending->wait(), std::nullopt);
    pending->finish(TextContext {"late", "", ""});
    EXPECT_EQ(pending->wait(), std::nullopt);
}

} // namespace
} // namespace zorvi
