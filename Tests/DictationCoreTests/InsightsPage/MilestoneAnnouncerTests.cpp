/*
 * Checks the way from a reported milestone to its notice. An announcer first asks the notices
 * whether a milestone notice would show, then claims the milestone, and offers the notice only
 * when the claim is granted. Claims and their completions are kept by index, so tests can answer
 * them late, refuse them, or answer after a sign-out or after the announcer is destroyed. The last
 * test puts a small service in place of the recorded lists, one that grants a milestone a single
 * time.
 */
#include "InsightsPage/MilestoneAnnouncer.h"
#include "Twins/InMemoryNotices.h"

#include <gtest/gtest.h>
#include <set>

namespace zorvi {
namespace {

InsightsResponse reporting(std::optional<Milestone> milestone, std::optional<std::int64_t> last30 = std::nullopt)
{
    InsightsResponse record;
    record.milestone = milestone;
    record.last30Words = last30;
    return record;
}

class MilestoneAnnouncerTest : public ::testing::Test {
protected:
    // Each announcer gets the fixture's own notices and claim lists, so what it did can still be
    // read after it is destroyed.
    std::unique_ptr<MilestoneAnnouncer> announcer()
    {
        return std::make_unique<MilestoneAnnouncer>(
            m_notices, [this](const Milestone& milestone, MilestoneClaim::Completion completion) {
                m_claims.push_back(milestone);
                m_answers.push_back(std::move(completion));
            });
    }

    std::shared_ptr<InMemoryNotices> m_notices = std::make_shared<InMemoryNotices>();
    std::vector<Milestone> m_claims;
    std::vector<MilestoneClaim::Completion> m_answers;
    const Milestone m_week {MilestoneKind::streak, 7};
    const Milestone m_words {MilestoneKind::words, 5000};
};

TEST_F(MilestoneAnnouncerTest, AGrantedClaimShowsTheNoticeOnce)
{
    auto milestones = announcer();
    // Neither an empty arrival nor a record without a milestone gets as far as asking the notices.
    milestones->arrived(std::nullopt);
    milestones->arrived(reporting(std::nullopt));
    EXPECT_TRUE(m_notices->questions().empty());
    EXPECT_TRUE(m_claims.empty());

    milestones->arrived(reporting(m_week, 900));
    ASSERT_EQ(m_notices->questions().size(), 1U);
    EXPECT_EQ(m_notices->questions()[0].policy, NoticePolicy::milestone);
    EXPECT_TRUE(milestones->isClaiming());
    milestones->arrived(reporting(m_words));
    EXPECT_EQ(m_claims, std::vector<Milestone> {m_week}) << "a report during a claim is dropped";
    // Still one question: a running claim is checked before the notices are asked.
    EXPECT_EQ(m_notices->questions().size(), 1U);

    m_answers[0](true);
    EXPECT_FALSE(milestones->isClaiming());
    // The 900 words of the last 30 days come from the record that started the claim and are
    // carried along until the notice is made.
    const std::vector<InMemoryNotices::Offer> offered {{Notice::milestone(m_week, 900), NoticePolicy::milestone}};
    EXPECT_EQ(m_notices->offers(), offered);
}

TEST_F(MilestoneAnnouncerTest, ARefusedOrUnansweredClaimShowsNothingAndIsTriedAgain)
{
    auto milestones = announcer();
    milestones->arrived(reporting(m_week));
    // False is a refusal and an empty answer means none was received. Both end the claim, so the
    // next report of the same milestone claims it again.
    m_answers[0](false);
    milestones->arrived(reporting(m_week));
    m_answers[1](std::nullopt);
    EXPECT_TRUE(m_notices->offers().empty());
    EXPECT_EQ(m_claims.size(), 2U);

    // From here the notices turn the question down. The claim must not be sent then, because a
    // grant would use up a milestone that nobody sees.
    m_notices->accept(false);
    milestones->arrived(reporting(m_week));
    EXPECT_EQ(m_claims.size(), 2U) << "a notice that would not show is not claimed";
    EXPECT_FALSE(milestones->isClaiming());
}

TEST_F(MilestoneAnnouncerTest, AnAnswerAfterSignOutDoesNothing)
{
    auto milestones = announcer();
    milestones->arrived(reporting(m_week));
    milestones->signedOut();
    EXPECT_FALSE(milestones->isClaiming());
    milestones->arrived(reporting(m_words));
    EXPECT_EQ(m_claims.size(), 2U) << "the next arrival may claim at once";
    // The answer belongs to the claim made before sign-out. It must neither show a notice nor end
    // the newer claim, which is still under way.
    m_answers[0](true);
    EXPECT_TRUE(m_notices->offers().empty());
    EXPECT_TRUE(milestones->isClaiming());
    // The completion outlives its announcer here, so it has to notice that the announcer is gone
    // before using it.
    milestones.reset();
    m_answers[1](true);
    EXPECT_TRUE(m_notices->offers().empty()) << "nor after the announcer is gone";
}

// The service grants a milestone once; it keeps reporting it until then. Across
// a restart in the middle of a claim, the notice still shows exactly once.
TEST_F(MilestoneAnnouncerTest, AMilestoneIsAnnouncedOnceAcrossRestarts)
{
    std::set<std::pair<MilestoneKind, std::int64_t>> granted;
    std::vector<std::pair<Milestone, MilestoneClaim::Completion>> pending;
    const auto service = [&](const Milestone& milestone, MilestoneClaim::Completion completion) {
        pending.emplace_back(milestone, std::move(completion));
    };
    const auto answer = [&](std::size_t index) {
        auto& [milestone, completion] = pending.at(index);
        // Inserting reports true the first time a kind and value come in and false after that, so
        // a second claim of the same milestone is refused.
        completion(granted.insert({milestone.kind, milestone.value}).second);
    };

    auto first = std::make_unique<MilestoneAnnouncer>(m_notices, service);
    first->arrived(reporting(m_week));
    first.reset(); // the application quits while the claim is under way
    answer(0);

    auto second = std::make_unique<MilestoneAnnouncer>(m_notices, service);
    second->arrived(reporting(m_week)); // reported again: the claim's answer never reached the user
    answer(1);
    auto third = std::make_unique<MilestoneAnnouncer>(m_notices, service);
    third->arrived(reporting(m_week));
    answer(2);
    EXPECT_TRUE(m_notices->offers().empty()) << "the service granted it to the announcer that quit";

    third->arrived(reporting(m_words));
    // The first claim of this milestone is granted and shows the notice, the second is refused, so
    // exactly one offer remains at the end. An index without a claim would throw in at().
    answer(3);
    third->arrived(reporting(m_words));
    answer(4);
    EXPECT_EQ(m_notices->offered(), std::vector<Notice> {Notice::milestone(m_words)});
}

} // namespace
} // namespace zorvi
