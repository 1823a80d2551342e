/*
 * Exercises the gate that turns a report of a deleted account into a sign-out, optionally running
 * a finishing step first. The fixture supplies the gate's callbacks, which write to one ordered
 * log, and stores the finisher's completions so that a test decides when and how the service
 * answers. A report counts for the current epoch, and that is checked again when the finisher
 * answers, because the epoch, the hold or the gate itself may have changed in between.
 */
#include "Settings/SignOutGate.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using testing::ElementsAre;

class SignOutGateTests : public testing::Test {
protected:
    std::unique_ptr<SignOutGate> makeGate(bool withFinisher)
    {
        // Left empty, this std::function stands for a gate that has no finishing step.
        SignOutGate::FinishDeletion finisher;
        if (withFinisher) {
            // The parameter hides the fixture's epoch, so the log shows the number the gate passed
            // on.
            finisher = [this](int epoch, std::function<void(bool)> completion) {
                calls.push_back("finish " + std::to_string(epoch));
                completions.push_back(std::move(completion));
            };
        }
        // The epoch is read through a callback, so a test that assigns the member changes what an
        // existing gate sees.
        return std::make_unique<SignOutGate>([this] { calls.push_back("signOut"); }, [this] { return epoch; }, finisher,
            [this] { calls.push_back("afterDeleted"); });
    }

    int epoch = 4;
    std::vector<std::string> calls;
    std::vector<std::function<void(bool)>> completions;
};

TEST_F(SignOutGateTests, AReportOfAnotherEpochIsIgnored)
{
    auto gate = makeGate(true);
    gate->accountDeleted(true, 3);
    gate->hold();
    gate->accountDeleted(true, 5);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(gate->heldSignOut());
}

TEST_F(SignOutGateTests, WhileHoldingAReportIsOnlyRemembered)
{
    auto gate = makeGate(true);
    gate->hold();
    gate->accountDeleted(true, 4);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(gate->heldSignOut());
    EXPECT_TRUE(gate->end());
    EXPECT_FALSE(gate->end());
    EXPECT_FALSE(gate->isHolding());
}

TEST_F(SignOutGateTests, AConfirmedReportFinishesTheDeletionOnceThenSignsOut)
{
    for (bool ok : {true, false}) {
        calls.clear();
        completions.clear();
        auto gate = makeGate(true);
        // A report without an epoch is accepted as one for the current epoch; the second report,
        // arriving while the finisher is pending, starts no second one.
        gate->accountDeleted(true, std::nullopt);
        gate->accountDeleted(true, 4);
        ASSERT_EQ(completions.size(), 1U);
        completions.front()(ok);
        if (ok)
            EXPECT_THAT(calls, ElementsAre("finish 4", "afterDeleted", "signOut"));
        else
            EXPECT_THAT(calls, ElementsAre("finish 4", "signOut"));
    }
}

TEST_F(SignOutGateTests, AFinisherAnswerAfterAnEpochChangeOrWhileHoldingDoesNothing)
{
    auto gate = makeGate(true);
    gate->accountDeleted(true, 4);
    epoch = 5;
    completions.front()(true);
    EXPECT_THAT(calls, ElementsAre("finish 4"));

    calls.clear();
    gate->accountDeleted(true, 5);
    gate->hold();
    completions.back()(true);
    EXPECT_THAT(calls, ElementsAre("finish 5"));

    // The gate may be gone by the time the service answers.
    gate->end();
    gate->accountDeleted(true, 5);
    auto late = completions.back();
    gate.reset();
    late(true);
    EXPECT_THAT(calls, ElementsAre("finish 5", "finish 5"));
}

TEST_F(SignOutGateTests, UnconfirmedReportsAndGatesWithoutAFinisherSignOutAtOnce)
{
    makeGate(true)->accountDeleted(false, 4);
    makeGate(false)->accountDeleted(true, 4);
    EXPECT_THAT(calls, ElementsAre("signOut", "signOut"));
}

} // namespace
} // namespace zorvi
