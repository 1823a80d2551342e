/*
 * Feeds SyncStatus load and write events by hand, with times counted from a fixed start, and
 * checks whether it asks for a load, when one is due and which chip it shows. A true answer from
 * requestLoad means that a load now counts as running, until loadFinished or loadDropped ends it.
 */
#include "Settings/SyncStatus.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

const TimePoint syncStart {std::chrono::seconds(1'000'000)};

TEST(SyncStatusTests, aLoadAskedForWhileOneRunsBecomesOneFollowUp)
{
    SyncStatus sync;
    EXPECT_TRUE(sync.requestLoad());
    EXPECT_FALSE(sync.requestLoad());
    EXPECT_FALSE(sync.requestLoad());
    // The two refused requests collapse into one follow-up: the true answer asks for it, and it
    // already counts as running without another requestLoad.
    EXPECT_TRUE(sync.loadFinished(true, syncStart));
    EXPECT_TRUE(sync.loading());
    EXPECT_FALSE(sync.loadDropped());
    EXPECT_FALSE(sync.loading());
}

TEST(SyncStatusTests, aLoadIsDueAfterFiveMinutesOrAfterAFailureButNeverWhileOneRuns)
{
    SyncStatus sync;
    EXPECT_TRUE(sync.isDue(syncStart));
    sync.requestLoad();
    sync.loadFinished(true, syncStart);
    EXPECT_FALSE(sync.isDue(syncStart + std::chrono::seconds(299)));
    EXPECT_TRUE(sync.isDue(syncStart + std::chrono::seconds(300)));

    sync.writeStarted();
    sync.writeFinished(false);
    // Only one second has passed since the good load, so it is the failed write that makes a load
    // due.
    EXPECT_TRUE(sync.isDue(syncStart + std::chrono::seconds(1)));
    sync.requestLoad();
    EXPECT_FALSE(sync.isDue(syncStart + std::chrono::seconds(1)));
}

TEST(SyncStatusTests, theChipShowsAFailureBeforeAnyRunningWork)
{
    SyncStatus sync;
    EXPECT_EQ(sync.chip(), SyncChip::syncing);
    sync.requestLoad();
    sync.loadFinished(true, syncStart);
    EXPECT_EQ(sync.chip(), SyncChip::synced);
    sync.requestLoad();
    sync.writeStarted();
    sync.writeFinished(false);
    EXPECT_EQ(sync.chip(), SyncChip::failed);
    // A dropped load records nothing, so the failure stays.
    sync.loadDropped();
    EXPECT_EQ(sync.chip(), SyncChip::failed);
    sync.reset();
    EXPECT_EQ(sync.chip(), SyncChip::syncing);
}

TEST(SyncStatusTests, anOlderRevisionIsNotApplied)
{
    EXPECT_FALSE(SyncStatus::shouldApply(7, 8));
    EXPECT_TRUE(SyncStatus::shouldApply(8, 8));
    // With no revision applied yet there is nothing to be older than, so even revision 1 is
    // accepted.
    EXPECT_TRUE(SyncStatus::shouldApply(1, std::nullopt));
}

} // namespace
} // namespace zorvi
