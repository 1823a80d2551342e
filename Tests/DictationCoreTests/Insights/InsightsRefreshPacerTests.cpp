/*
 * Checks when a finished dictation may refresh the insights. The pacer has no clock or timer: the
 * caller passes each moment in, acts on the answer (now, at a later moment, or already scheduled)
 * and reports the refresh with refreshed, which starts the next minute and clears what was
 * scheduled.
 */
#include "Insights/InsightsRefreshPacer.h"
#include "TestSupport/FixedMoments.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::after;
using Pacer = InsightsRefreshPacer;

TEST(InsightsRefreshPacer, DictationsRefreshAtMostOnceAMinuteWhileThePageIsAway)
{
    Pacer pacer;
    pacer.refreshed(after(-100));
    EXPECT_EQ(pacer.dictationFinished(after(0), false), Pacer::Decision(Pacer::Now {}));
    pacer.refreshed(after(0));
    // The moment is 60 seconds after the last refresh at 0, not after this dictation at 10.
    EXPECT_EQ(pacer.dictationFinished(after(10), false), Pacer::Decision(Pacer::At {after(60)}));
    EXPECT_EQ(pacer.dictationFinished(after(20), false), Pacer::Decision(Pacer::AlreadyDue {}));
    EXPECT_FALSE(pacer.due(after(59)));
    // The moment itself counts as due.
    EXPECT_TRUE(pacer.due(after(60)));
    pacer.refreshed(after(60));
    // Nothing is scheduled after a refresh, so nothing falls due however long the wait.
    EXPECT_FALSE(pacer.due(after(600)));
    EXPECT_EQ(pacer.dictationFinished(after(61), false), Pacer::Decision(Pacer::At {after(120)}));

    pacer.reset();
    EXPECT_EQ(pacer, Pacer {});
    // Only 2 seconds after the refresh at 60: reset has also forgotten that refresh.
    EXPECT_EQ(pacer.dictationFinished(after(62), false), Pacer::Decision(Pacer::Now {}));
}

// A scheduled refresh that never ran by its moment (its timer fired early and
// was dropped, or not at all) must not hold back every later dictation.
TEST(InsightsRefreshPacer, ARefreshLeftPastItsMomentGivesWayToTheNextDictation)
{
    Pacer pacer;
    pacer.refreshed(after(0));
    EXPECT_EQ(pacer.dictationFinished(after(10), false), Pacer::Decision(Pacer::At {after(60)}));
    EXPECT_EQ(pacer.dictationFinished(after(59), false), Pacer::Decision(Pacer::AlreadyDue {}));
    EXPECT_EQ(pacer.dictationFinished(after(60), false), Pacer::Decision(Pacer::Now {}));
    // No refresh was reported after the answer at 60, so the pacer keeps answering now.
    EXPECT_EQ(pacer.dictationFinished(after(300), false), Pacer::Decision(Pacer::Now {}));
}

TEST(InsightsRefreshPacer, EveryDictationRefreshesWhileThePageShows)
{
    Pacer pacer;
    pacer.refreshed(after(0));
    EXPECT_EQ(pacer.dictationFinished(after(1), true), Pacer::Decision(Pacer::Now {}));
    // The answer at 1 did not count as a refresh, so the minute still runs from 0.
    EXPECT_EQ(pacer.dictationFinished(after(2), false), Pacer::Decision(Pacer::At {after(60)}));
    // A visible page does not wait for the refresh scheduled at 60.
    EXPECT_EQ(pacer.dictationFinished(after(3), true), Pacer::Decision(Pacer::Now {}));
    pacer.refreshed(after(3));
    EXPECT_EQ(pacer.dueAt, std::nullopt) << "a refresh clears the one scheduled";
}

} // namespace
} // namespace zorvi
