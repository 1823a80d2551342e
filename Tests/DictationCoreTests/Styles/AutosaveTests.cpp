/*
 * Checks a saver that waits for a quiet period after the last edit and then sends the value, with
 * one save in flight at a time. Edits start a manual timer, the send callback records the value
 * and keeps its completion, and the test later answers that completion to end the save. The order
 * of edit, advance and answer is therefore what each test is about.
 */
#include "Styles/Autosave.h"
#include "TestSupport/ManualTimers.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace zorvi {
namespace {

using Status = AutosaveStatus;

// A saver of strings whose saves wait for the test to answer them.
class AutosaveTest : public testing::Test {
protected:
    // Answers the oldest open save. The completion is taken out of the list before it runs,
    // because running it can start the next save, which appends to the same list.
    void answer(AutosaveOutcome outcome)
    {
        ASSERT_FALSE(completions.empty());
        auto completion = std::move(completions.front());
        completions.erase(completions.begin());
        completion(outcome);
    }

    // The order of these members matters: the saver's initializer calls timers.after(), and its
    // callback writes to the lists, so the saver is built last and destroyed first.
    test::ManualTimers timers;
    std::vector<std::string> sent;
    std::vector<Autosave<std::string>::Completion> completions;
    std::vector<Status> statuses;
    Autosave<std::string> saver {
        Seconds(0.6), timers.after(), [this](const std::string& value, Autosave<std::string>::Completion completion) {
            sent.push_back(value);
            completions.push_back(std::move(completion));
        }};
    void SetUp() override
    {
        saver.onStatus = [this](Status status) { statuses.push_back(status); };
    }
};

TEST_F(AutosaveTest, EditsWithinTheQuietPeriodSaveTheLastValueOnce)
{
    saver.edit("a");
    timers.advance(Seconds(0.2));
    saver.edit("ab");
    timers.advance(Seconds(0.2));
    saver.edit("abc");
    // This is 0.99 seconds after the first edit but only 0.59 after the last, so every edit must
    // restart the wait.
    timers.advance(Seconds(0.59));
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(saver.status(), Status::pending);
    timers.advance(Seconds(0.01));
    EXPECT_EQ(sent, std::vector<std::string> {"abc"});
    EXPECT_EQ(saver.status(), Status::saving);
    answer(AutosaveOutcome::saved);
    EXPECT_EQ(saver.status(), Status::saved);
    EXPECT_FALSE(saver.hasUnsaved());
    // The status is reported only when it changes.
    EXPECT_EQ(statuses, (std::vector<Status> {Status::pending, Status::saving, Status::saved}));
}

TEST_F(AutosaveTest, AnEditDuringASaveWaitsForItsOwnQuietPeriod)
{
    saver.edit("a");
    timers.advance(Seconds(0.6));
    saver.edit("b");
    // The newer value outranks the save in flight in the status, and the answer for "a" must not
    // report "saved" while "b" still waits.
    EXPECT_EQ(saver.status(), Status::pending);
    answer(AutosaveOutcome::saved);
    EXPECT_EQ(saver.status(), Status::pending);
    timers.advance(Seconds(0.6));
    EXPECT_EQ(sent, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(saver.status(), Status::saving);
}

TEST_F(AutosaveTest, AValueDueDuringASaveGoesAsSoonAsItEnds)
{
    saver.edit("a");
    timers.advance(Seconds(0.6));
    saver.edit("b");
    // The quiet period of "b" ends while "a" is in flight, so "b" is held back and the answer
    // itself sends it, with no further timer.
    timers.advance(Seconds(0.6));
    EXPECT_EQ(sent.size(), 1u) << "never two saves in flight";
    answer(AutosaveOutcome::failed);
    EXPECT_EQ(sent, (std::vector<std::string> {"a", "b"}));
    EXPECT_EQ(saver.status(), Status::saving);
    answer(AutosaveOutcome::saved);
    EXPECT_EQ(saver.status(), Status::saved);
    EXPECT_FALSE(saver.hasUnsaved()) << "the failed older value is not brought back";
}

TEST_F(AutosaveTest, AFailedValueIsKeptAndARefusedOneDropped)
{
    saver.edit("a");
    saver.flush();
    answer(AutosaveOutcome::failed);
    EXPECT_EQ(saver.status(), Status::failed);
    EXPECT_TRUE(saver.hasUnsaved());
    timers.advance(Seconds(10));
    EXPECT_EQ(sent.size(), 1u) << "no retry by timer";
    // The failed value was kept, so a flush sends the same "a" again.
    saver.flush();
    EXPECT_EQ(sent, (std::vector<std::string> {"a", "a"}));

    // A refusal shows the same status as a failure but drops the value, which leaves the next
    // flush nothing to send.
    answer(AutosaveOutcome::refused);
    EXPECT_EQ(saver.status(), Status::failed);
    EXPECT_FALSE(saver.hasUnsaved());
    saver.flush();
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(AutosaveTest, FlushSavesAtOnceAndTheScheduledSaveThenDoesNothing)
{
    saver.flush();
    EXPECT_TRUE(sent.empty());
    saver.edit("a");
    saver.flush();
    EXPECT_EQ(sent, std::vector<std::string> {"a"});
    answer(AutosaveOutcome::saved);
    // This passes the moment at which the edit's own save was due.
    timers.advance(Seconds(1));
    EXPECT_EQ(sent.size(), 1u);
    EXPECT_EQ(saver.status(), Status::saved);
}

TEST_F(AutosaveTest, CancelDropsTheWaitingValue)
{
    saver.edit("a");
    saver.cancel();
    EXPECT_EQ(saver.status(), Status::idle);
    timers.advance(Seconds(1));
    EXPECT_TRUE(sent.empty());

    saver.edit("b");
    // The flush has already handed "b" over, so cancel can only keep it from being held for
    // another try.
    saver.flush();
    saver.cancel();
    EXPECT_EQ(saver.status(), Status::saving) << "a save in flight is not stopped";
    EXPECT_TRUE(saver.isSending());
    answer(AutosaveOutcome::failed);
    EXPECT_EQ(saver.status(), Status::failed);
    EXPECT_FALSE(saver.hasUnsaved()) << "a value cancelled while it was sent is not kept";
}

} // namespace
} // namespace zorvi
