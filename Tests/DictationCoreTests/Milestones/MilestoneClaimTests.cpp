/*
 * Checks a wrapper that puts a time limit on a milestone claim. The fixture's claim keeps the
 * completion handed to it and the timers keep their jobs, so a test decides whether the service's
 * answer or the timeout comes first. Whichever does settles the call; what arrives later is
 * ignored.
 */
#include "Milestones/MilestoneClaim.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// A scheduling function whose jobs run when the test says so.
struct ClaimTimers {
    struct Job {
        Seconds delay;
        std::function<void()> work;
        bool cancelled {false};
    };
    std::vector<std::shared_ptr<Job>> jobs;

    MilestoneClaim::Schedule schedule()
    {
        return [this](Seconds delay, std::function<void()> work) {
            auto job = std::make_shared<Job>(Job {delay, std::move(work)});
            jobs.push_back(job);
            // Cancelling only sets a flag and the job stays in the list, so a test can still run
            // it by hand.
            return std::function<void()>([job] { job->cancelled = true; });
        };
    }
    void fire(std::size_t index)
    {
        if (!jobs.at(index)->cancelled)
            jobs.at(index)->work();
    }
};

class MilestoneClaimTest : public ::testing::Test {
protected:
    MilestoneClaim::Claim bounded()
    {
        return MilestoneClaim::bounded(
            [this](const Milestone& milestone, MilestoneClaim::Completion completion) {
                m_claimed.push_back(milestone);
                m_service.push_back(std::move(completion));
            },
            MilestoneClaim::timeout, m_timers.schedule());
    }

    ClaimTimers m_timers;
    std::vector<Milestone> m_claimed;
    std::vector<MilestoneClaim::Completion> m_service;
    std::vector<std::optional<bool>> m_answers;
    const Milestone m_milestone {MilestoneKind::words, 5000};
};

TEST_F(MilestoneClaimTest, AnAnswerBeforeTheTimeoutCancelsTheTimer)
{
    bounded()(m_milestone, [this](std::optional<bool> answer) { m_answers.push_back(answer); });
    ASSERT_EQ(m_timers.jobs.size(), 1U);
    EXPECT_EQ(m_timers.jobs[0]->delay, Seconds(15));
    EXPECT_EQ(m_claimed, std::vector<Milestone> {m_milestone});
    m_service[0](true);
    EXPECT_TRUE(m_timers.jobs[0]->cancelled);
    // Calls the work directly, past the check in fire, like a timer that went off just as it was
    // cancelled; it must not add a second answer.
    m_timers.jobs[0]->work();
    m_service[0](false);
    EXPECT_EQ(m_answers, std::vector<std::optional<bool>> {true}) << "the completion runs once";
}

TEST_F(MilestoneClaimTest, TheTimeoutAnswersNothingAndALaterAnswerIsIgnored)
{
    // The wrapper is a temporary, gone after this statement, so the timer job and the completion
    // must keep the state of the call alive themselves.
    bounded()(m_milestone, [this](std::optional<bool> answer) { m_answers.push_back(answer); });
    m_timers.fire(0);
    m_service[0](true);
    EXPECT_EQ(m_answers, std::vector<std::optional<bool>> {std::nullopt});
}

TEST_F(MilestoneClaimTest, EachCallHasItsOwnTimer)
{
    // Both calls go through one wrapper. The timeout of the first must neither answer the second
    // nor cancel its timer.
    const auto claim = bounded();
    claim(m_milestone, [this](std::optional<bool> answer) { m_answers.push_back(answer); });
    claim(m_milestone, [this](std::optional<bool> answer) { m_answers.push_back(answer); });
    m_timers.fire(0);
    m_service[1](false);
    EXPECT_EQ(m_answers, (std::vector<std::optional<bool>> {std::nullopt, false}));
    EXPECT_FALSE(m_timers.jobs[0]->cancelled);
    EXPECT_TRUE(m_timers.jobs[1]->cancelled);
}

} // namespace
} // namespace zorvi
