/*
 * Checks what a history entry still offers at a shared `now`: whether its audio counts as
 * available, and whether it can be retried, recovered or sent again. The first test runs one table
 * of entries through those four questions, with ages and lengths on both sides of each limit. The
 * second measures the cutoff dates and tries an age too large for the clock's arithmetic.
 */
#include "History/HistoryPolicy.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEntryWithAudio;

using fixtures::now;

// The age is taken off `now`, so a negative one dates the entry in the future.
HistoryEntry aged(HistoryStatus status, std::chrono::seconds age, std::int64_t durationMs, bool withAudio = true)
{
    HistoryEntry entry = withAudio ? historyEntryWithAudio("e1", ".pcm", now - age) : historyEntry("e1", now - age);
    entry.status = status;
    entry.durationMs = durationMs;
    return entry;
}

TEST(HistoryPolicy, RecordingRulesAtTheirBoundaries)
{
    using enum HistoryStatus;
    const auto fourteenDays = std::chrono::seconds(1'209'600);
    // The limit itself still counts as inside: 1'209'600 s keeps the audio, 1'209'601 s loses it.
    const auto justOver = fourteenDays + std::chrono::seconds(1);
    const auto future = std::chrono::seconds(-3'600);
    struct Case {
        HistoryEntry entry;
        bool available;
        bool retry;
        bool recover;
        bool sendAgain;
    };
    // Retry needs 5'000 ms, so 4'999 leaves the audio available and nothing more. Recovery is for
    // cancelled entries and works at 1'000 ms too. A done entry can be retried but not sent again.
    const Case cases[] = {
        {aged(failed, std::chrono::seconds(0), 60'000, false), false, false, false, false},
        {aged(cancelled, std::chrono::seconds(0), 60'000, false), false, false, false, false},
        {aged(failed, fourteenDays, 5'000), true, true, false, true},
        {aged(failed, justOver, 5'000), false, false, false, false},
        {aged(failed, std::chrono::seconds(0), 4'999), true, false, false, false},
        {aged(cancelled, std::chrono::seconds(10), 1'000), true, false, true, true},
        {aged(cancelled, justOver, 1'000), false, false, false, false},
        {aged(done, std::chrono::seconds(10), 60'000), true, true, false, false},
        {aged(cancelled, std::chrono::seconds(10), 60'000), true, true, true, true},
        {aged(failed, future, 5'000), true, true, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toRaw(c.entry.status)) + " " + std::to_string(c.entry.durationMs) + " ms, "
            + std::to_string(secondsBetween(c.entry.createdAt, now)) + " s");
        EXPECT_EQ(HistoryPolicy::audioAvailable(c.entry, now), c.available);
        EXPECT_EQ(HistoryPolicy::canRetry(c.entry, now), c.retry);
        EXPECT_EQ(HistoryPolicy::canRecover(c.entry, now), c.recover);
        EXPECT_EQ(HistoryPolicy::canSendAgain(c.entry, now), c.sendAgain);
    }
}

TEST(HistoryPolicy, CutoffsAndAnEntryCenturiesOld)
{
    EXPECT_EQ(now - HistoryPolicy::audioCutoff(now), std::chrono::seconds(1'209'600));
    EXPECT_EQ(now - HistoryPolicy::dayCutoff(now), std::chrono::seconds(86'400));
    // The nanosecond age of this entry would not fit in 64 bits.
    HistoryEntry ancient = historyEntryWithAudio("e1", ".pcm", TimePoint::min() + std::chrono::hours(1));
    // The entry has audio, so its age alone must rule it out. An age that overflowed could turn
    // negative and pass for a future date, which the table above accepts.
    EXPECT_FALSE(HistoryPolicy::audioAvailable(ancient, now));
}

} // namespace
} // namespace zorvi
