/*
 * Drives NoticeQueue through its rules on when a notice is shown, made to wait, refused or
 * dropped. The fixture hands the queue callbacks that read its own fields, so a test moves the
 * clock, changes the zone or blocks the screen by assigning to a field. offer() shows a notice at
 * once when the screen is free and otherwise lines it up; dismissed() and pump() bring up the next
 * one. Counters change when a notice is shown, not when it is offered, and live in a store that
 * outlasts the queue.
 */
#include "Notices/NoticeQueue.h"
#include "StandIns/SilentSoundPlayer.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryNoticeCountersStore.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using std::chrono::hours;
using std::chrono::minutes;
using std::chrono::seconds;

const NoticePolicy plainMutable {.isMutable = true};

class NoticeQueueTest : public testing::Test {
protected:
    // 2023-11-14 22:13:20 UTC, a Tuesday afternoon in Los Angeles.
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    std::string timeZone = "America/Los_Angeles";
    InMemoryDefaults preferences;
    // While false, an accepted notice waits until pump() or dismissed() finds it true again.
    bool free = true;
    std::shared_ptr<InMemoryNoticeCountersStore> store = std::make_shared<InMemoryNoticeCountersStore>();
    std::shared_ptr<SilentSoundPlayer> sounds = std::make_shared<SilentSoundPlayer>();
    std::vector<Notice> presented;
    std::unique_ptr<NoticeQueue> queue;

    void SetUp() override { reload(); }

    // Replaces the queue as a restart would: the line and the notice on screen are lost, while the
    // stored counters, the preferences and the presented list stay.
    void reload()
    {
        queue = std::make_unique<NoticeQueue>(
            store, [this] { return clock; }, [this] { return timeZone; },
            [this](NoticeCategory category) { return isEnabled(category, preferences); }, [this] { return free; });
        queue->setOnPresent([this](const Notice& notice) { presented.push_back(notice); });
        queue->setSounds(sounds);
    }

    // Shows the notice and takes it off the screen again.
    bool showAndDismiss(const Notice& notice, const NoticePolicy& policy)
    {
        // offer() is also true for a notice that only waits, hence the check of current(). The
        // dismissal runs after a refusal too, leaving the screen empty for the next call.
        const bool shown = queue->offer(notice, policy) && queue->current() == notice;
        queue->dismissed();
        return shown;
    }

    void setLocalTime(const char* zone, std::int64_t unixSeconds)
    {
        timeZone = zone;
        clock = fromUnixSeconds(static_cast<double>(unixSeconds));
    }
};

TEST_F(NoticeQueueTest, RefusesANoticeEqualToTheOneShownOrWaiting)
{
    EXPECT_TRUE(queue->offer(NoticeKind::cancelled, NoticePolicy::always));
    EXPECT_EQ(queue->current(), Notice(NoticeKind::cancelled));
    EXPECT_FALSE(queue->offer(NoticeKind::cancelled, NoticePolicy::always));

    free = false;
    queue->dismissed();
    EXPECT_TRUE(queue->offer(Notice::micProblem("busy"), NoticePolicy::always));
    EXPECT_FALSE(queue->offer(Notice::micProblem("busy"), NoticePolicy::always));
    // Same kind, other payload: a different notice.
    EXPECT_TRUE(queue->offer(Notice::micProblem("gone"), NoticePolicy::always));
    EXPECT_EQ(queue->waiting(), (std::vector<Notice> {Notice::micProblem("busy"), Notice::micProblem("gone")}));
}

TEST_F(NoticeQueueTest, FullLineDropsTheLeastImportantEntry)
{
    free = false;
    const Notice tipA = Notice::dontTap("A"), tipB = Notice::dontTap("B"), tipC = Notice::dontTap("C");
    const Notice tipD = Notice::dontTap("D");
    for (const Notice& tip : {tipA, tipB, tipC})
        ASSERT_TRUE(queue->offer(tip, plainMutable));
    // The line holds three. All four tips rank alike, so the oldest, tipA, gives way to tipD.
    EXPECT_TRUE(queue->offer(tipD, plainMutable));
    EXPECT_EQ(queue->waiting(), (std::vector<Notice> {tipB, tipC, tipD}));

    queue = nullptr;
    reload();
    std::vector<Notice> milestones;
    for (std::int64_t value : {1000, 5000, 10000}) {
        milestones.push_back(Notice::milestone(Milestone {MilestoneKind::words, value}));
        ASSERT_TRUE(queue->offer(milestones.back(), NoticePolicy::milestone));
    }
    // Three celebrations outrank a tip, so the newcomer is the least important and is itself
    // refused.
    EXPECT_FALSE(queue->offer(tipA, plainMutable));
    EXPECT_EQ(queue->waiting(), milestones);
    // A protected newcomer pushes out the first celebration instead.
    EXPECT_TRUE(queue->offer(NoticeKind::micMuted, NoticePolicy::always));
    EXPECT_EQ(queue->waiting(), (std::vector<Notice> {milestones[1], milestones[2], NoticeKind::micMuted}));

    reload();
    const std::vector<Notice> errors {NoticeKind::micMuted, NoticeKind::noAudio, NoticeKind::micTimeout};
    for (const Notice& error : errors)
        ASSERT_TRUE(queue->offer(error, NoticePolicy::always));
    // Among protected notices alone the oldest goes: micMuted leaves for micError below, while a
    // tip finds no place.
    EXPECT_FALSE(queue->allows(tipA, plainMutable));
    EXPECT_TRUE(queue->allows(NoticeKind::micError, NoticePolicy::always));
    EXPECT_TRUE(queue->offer(NoticeKind::micError, NoticePolicy::always));
    EXPECT_EQ(
        queue->waiting(), (std::vector<Notice> {NoticeKind::noAudio, NoticeKind::micTimeout, NoticeKind::micError}));
}

TEST_F(NoticeQueueTest, ShowsProtectedNoticesFirstThenTheOthersInOrder)
{
    free = false;
    const Notice tipA = Notice::dontTap("A"), tipB = Notice::dontTap("B");
    queue->offer(tipA, plainMutable);
    queue->offer(tipB, plainMutable);
    // Offered as mutable, but protected notices never are.
    queue->offer(NoticeKind::micMuted, plainMutable);
    EXPECT_TRUE(presented.empty());

    free = true;
    // Changing free tells the queue nothing; pump() makes it look again.
    queue->pump();
    EXPECT_EQ(queue->current(), Notice(NoticeKind::micMuted));
    queue->dismissed();
    queue->dismissed();
    EXPECT_EQ(presented, (std::vector<Notice> {NoticeKind::micMuted, tipA, tipB}));
    queue->dismissed();
    EXPECT_EQ(queue->current(), std::nullopt);
}

TEST_F(NoticeQueueTest, SwitchedOffCategoryRefusesOnlyMutableNotices)
{
    preferences.set("notify.suggestions", false);
    EXPECT_FALSE(queue->offer(Notice::dontTap("Right Alt"), NoticePolicy::dontTap));
    EXPECT_FALSE(queue->offer(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    EXPECT_FALSE(queue->allows(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    EXPECT_TRUE(queue->offer(NoticeKind::micMuted, NoticePolicy::dontTap));
    EXPECT_TRUE(queue->offer(Notice::milestone(Milestone {}), NoticePolicy::milestone));
}

TEST_F(NoticeQueueTest, DailyCapResetsAtLocalMidnight)
{
    // 23:50 and 23:55 on 14 November in Los Angeles are already 15 November in UTC,
    // and 00:05 the next local day is still 15 November in UTC.
    setLocalTime("America/Los_Angeles", 1'700'034'600); // 2023-11-14 23:50 PST
    // The cap is two shows of the kind per local day. By UTC date all three shows fall on 15
    // November, and the last one would be refused.
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
    clock += minutes(5);
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
    EXPECT_FALSE(queue->allows(Notice::dontTap("x"), NoticePolicy::dontTap));
    EXPECT_FALSE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
    clock += minutes(10); // 00:05 on 15 November
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
}

TEST_F(NoticeQueueTest, DailyCapFollowsTheGivenTimeZone)
{
    // Two shows at 09:00 in Tokyo; 15 hours later it is a new day there.
    setLocalTime("Asia/Tokyo", 1'700'006'400); // 2023-11-15 09:00 JST
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("y"), NoticePolicy::dontTap));
    clock += hours(14) + minutes(59);
    // It is 23:59 in Tokyo. x, y and z are different notices, but the cap counts their kind, so
    // both shows of the day are used.
    EXPECT_FALSE(showAndDismiss(Notice::dontTap("z"), NoticePolicy::dontTap));
    clock += minutes(1);
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("z"), NoticePolicy::dontTap));
}

TEST_F(NoticeQueueTest, DailyCapFollowsAChangeOfTimeZone)
{
    // 00:30 UTC on 15 November: 09:30 that day in Tokyo, 16:30 the day before in Los Angeles.
    setLocalTime("Asia/Tokyo", 1'700'008'200);
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), NoticePolicy::dontTap));
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("y"), NoticePolicy::dontTap));
    // Eight hours later it is still 15 November in Tokyo, but a new day in Los Angeles.
    clock += hours(8);
    EXPECT_FALSE(queue->allows(Notice::dontTap("z"), NoticePolicy::dontTap));
    timeZone = "America/Los_Angeles";
    // It is 00:30 on 15 November in Los Angeles and both earlier shows fall on the 14th there, so
    // none counts yet.
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("z"), NoticePolicy::dontTap));
    timeZone = "Asia/Tokyo";
    // The day of a stored show is worked out in the current zone: in Tokyo all three fall on 15
    // November, over the cap of two.
    EXPECT_FALSE(queue->allows(Notice::dontTap("w"), NoticePolicy::dontTap));
}

TEST_F(NoticeQueueTest, GapRefusesWithinSixtySecondsAndWhileOneWaits)
{
    EXPECT_TRUE(showAndDismiss(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    clock += seconds(59);
    EXPECT_FALSE(queue->offer(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    clock += seconds(1);
    free = false;
    EXPECT_TRUE(queue->offer(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    // Another notice of that kind waits: the gap policy refuses a second one.
    const Notice other = Notice::dontTap("other");
    queue->offer(other, plainMutable);
    // No tip has been shown, so only the waiting one can be the ground for refusal. Under a policy
    // without a gap it is no obstacle, and the line still has one free place.
    EXPECT_FALSE(queue->allows(Notice::dontTap("third"), NoticePolicy::cancelledByShortcut));
    EXPECT_TRUE(queue->allows(Notice::dontTap("third"), plainMutable));
}

TEST_F(NoticeQueueTest, TotalCapHoldsAcrossDaysAndIsNeverPruned)
{
    for (int day = 0; day < 3; ++day) {
        // One show a day fits and a second at the same time does not. After three days the total
        // cap of three is reached and later days no longer help.
        EXPECT_TRUE(showAndDismiss(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled)) << day;
        EXPECT_FALSE(showAndDismiss(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled)) << day;
        clock += hours(24);
    }
    EXPECT_FALSE(showAndDismiss(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    clock += hours(24 * 30);
    EXPECT_FALSE(queue->allows(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    // Every old show is gone, the total stays.
    showAndDismiss(NoticeKind::cancelled, NoticePolicy::always);
    const auto counters = store->counters().kinds;
    EXPECT_EQ(counters.at("recoverCancelled").total, 3);
    // Recording the show of cancelled leaves this kind's list alone, so its three shows stay
    // although they are more than 30 days old.
    EXPECT_EQ(counters.at("recoverCancelled").shows.size(), 3U);
    EXPECT_EQ(counters.at("cancelled").shows.size(), 1U);
}

TEST_F(NoticeQueueTest, RecordingAShowPrunesShowsOlderThanEightDays)
{
    const double now = Seconds(clock.time_since_epoch()).count();
    // Eight days are 691200 seconds: a show of exactly that age is dropped, one a second younger
    // stays, and so does one in the future. The new show goes to the end without sorting, and the
    // total rises from 7 to 8.
    store->save(NoticeCounters {{{"dontTap", {7, {now - 691200, now - 691199, now + 50}}}}});
    reload();
    EXPECT_TRUE(showAndDismiss(Notice::dontTap("x"), plainMutable));
    EXPECT_EQ(store->counters().kinds.at("dontTap"), (NoticeKindCounter {8, {now - 691199, now + 50, now}}));
}

TEST_F(NoticeQueueTest, ShowsAfterNowCountOnlyTowardsTheTotal)
{
    const double now = Seconds(clock.time_since_epoch()).count();
    // Times ahead of the clock, as after it was set back, must not block notices: two dontTap
    // shows would fill the daily cap, and a cancelled show 5 seconds away would fall within the
    // 60-second gap. Only the total of 3 still refuses.
    store->save(NoticeCounters {{
        {"dontTap", {2, {now + 10, now + 20}}},
        {"cancelled", {1, {now + 5}}},
        {"recoverCancelled", {3, {now + 5}}},
    }});
    reload();
    EXPECT_TRUE(queue->allows(Notice::dontTap("x"), NoticePolicy::dontTap));
    EXPECT_TRUE(queue->allows(Notice::dontTap("x"), NoticePolicy {.maxPerWeek = 1}));
    EXPECT_TRUE(queue->allows(NoticeKind::cancelled, NoticePolicy::cancelledByShortcut));
    EXPECT_FALSE(queue->allows(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
}

TEST_F(NoticeQueueTest, WeeklyCapCountsTheLastSevenDays)
{
    const NoticePolicy weekly {.maxPerWeek = 2};
    EXPECT_TRUE(showAndDismiss(NoticeKind::checkingLearning, weekly));
    clock += hours(24 * 3);
    EXPECT_TRUE(showAndDismiss(NoticeKind::checkingLearning, weekly));
    // One second short of seven days after the first show, both count. At exactly seven days the
    // first no longer does, leaving one of two.
    clock += hours(24 * 4) - seconds(1);
    EXPECT_FALSE(queue->allows(NoticeKind::checkingLearning, weekly));
    clock += seconds(1);
    EXPECT_TRUE(queue->allows(NoticeKind::checkingLearning, weekly));
}

TEST_F(NoticeQueueTest, WaitingNoticeWhoseCapFilledIsDiscardedSilently)
{
    const NoticePolicy oncePerDay {.maxPerLocalDay = 1, .isMutable = true};
    free = false;
    EXPECT_TRUE(queue->offer(Notice::dontTap("a"), oncePerDay));
    // offer() accepts this although a already waits under a cap of one, so its true is no promise
    // that the notice will be shown.
    EXPECT_TRUE(queue->offer(Notice::dontTap("b"), oncePerDay));
    // Asked beforehand, the waiting one of that kind already uses the cap.
    EXPECT_FALSE(queue->allows(Notice::dontTap("c"), oncePerDay));
    free = true;
    queue->pump();
    // a has filled the cap by now, so b is checked again when its turn comes and is dropped
    // instead of shown.
    queue->dismissed();
    EXPECT_EQ(presented, std::vector<Notice> {Notice::dontTap("a")});
    EXPECT_EQ(queue->current(), std::nullopt);
    EXPECT_TRUE(queue->waiting().empty());
}

TEST_F(NoticeQueueTest, MilestonesPlayTheirSoundAndAreWithdrawnTogether)
{
    const Notice first = Notice::milestone(Milestone {MilestoneKind::words, 1000});
    const Notice second = Notice::milestone(Milestone {MilestoneKind::streak, 7});
    EXPECT_TRUE(queue->offer(first, NoticePolicy::milestone));
    EXPECT_EQ(sounds->played(), std::vector<UISound> {UISound::achievement});
    free = false;
    queue->offer(NoticeKind::cancelled, NoticePolicy::always);
    queue->offer(second, NoticePolicy::milestone);
    queue->offer(NoticeKind::voiceProfileUpdated, NoticePolicy::milestone);

    // second and voiceProfileUpdated leave the line, while first stays on screen even though the
    // call returns true.
    EXPECT_TRUE(queue->withdrawMilestones());
    EXPECT_EQ(queue->current(), first);
    EXPECT_EQ(queue->waiting(), std::vector<Notice> {NoticeKind::cancelled});
    // Here false does not mean failure: the notice was only waiting and has been removed. For
    // first, which is on screen, the result is true.
    EXPECT_FALSE(queue->withdraw(NoticeKind::cancelled));
    EXPECT_TRUE(queue->waiting().empty());
    EXPECT_TRUE(queue->withdraw(first));
    EXPECT_EQ(sounds->played().size(), 1U);
}

TEST_F(NoticeQueueTest, CountersSurviveAReload)
{
    EXPECT_TRUE(showAndDismiss(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    reload();
    EXPECT_FALSE(queue->allows(NoticeKind::recoverCancelled, NoticePolicy::recoverCancelled));
    EXPECT_EQ(queue->counters().kinds.at("recoverCancelled").total, 1);
}

} // namespace
} // namespace zorvi
