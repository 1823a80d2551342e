/*
 * Checks how AccountDeletion::run turns one or two attempts into a single outcome, with scripted
 * callbacks standing in for the server and the timer. The attempt callback hands done either a
 * null exception_ptr for success or a stored error, the pause callback comes between attempts, and
 * the last callback receives the outcome. The first test runs a table of scripts straight through,
 * while the second holds the pause open to show that the retry depends on it.
 */
#include "Profile/AccountDeletion.h"
#include "Profile/ProfileAPIError.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zorvi {
namespace {

using AccountDeletion::Deleted;
using AccountDeletion::Failed;
using DeletionOutcome = AccountDeletion::Outcome;

// Builds the one error here that earns a second attempt: status 502 together with the code
// account_delete_failed. The table below changes either half alone and expects no retry.
std::exception_ptr closeFailed(std::string message)
{
    return std::make_exception_ptr(
        ProfileAPIError(ProfileAPIError::ServerError {502, "account_delete_failed", std::move(message)}));
}

std::exception_ptr deletionApiError(ProfileAPIError::Case value)
{
    return std::make_exception_ptr(ProfileAPIError(std::move(value)));
}

// Answers each attempt from a script (nothing means success) and counts the pauses.
struct ScriptedDeletion {
    std::vector<std::exception_ptr> script;
    int attempts {0};
    int pauses {0};
    std::vector<DeletionOutcome> outcomes;

    void start()
    {
        // The counter goes up before done is entered, which matters because done may lead to the
        // next attempt before it returns. An attempt beyond the script makes at() throw instead of
        // reading past the vector.
        AccountDeletion::run([this](auto done) { done(script.at(static_cast<std::size_t>(attempts++))); },
            [this](auto done) {
                ++pauses;
                done();
            },
            [this](DeletionOutcome outcome) { outcomes.push_back(std::move(outcome)); });
    }
};

TEST(AccountDeletion, RetriesOnlyTheCouldNotCloseAnswerAndOnlyOnce)
{
    struct Case {
        const char* name;
        std::vector<std::exception_ptr> script;
        int attempts;
        DeletionOutcome outcome;
    };
    // In Failed, the flag is true when the first answer was the close failure. The message is that
    // of the second answer if this is a close failure too, so "first" then "" gives none; after
    // any other second error the first message stays.
    const Case cases[] = {
        {"first succeeds", {nullptr}, 1, Deleted {}},
        {"retry succeeds", {closeFailed("try later"), nullptr}, 2, Deleted {}},
        {"both close-failed, second empty", {closeFailed("first"), closeFailed("")}, 2, Failed {true, std::nullopt}},
        {"both close-failed", {closeFailed("first"), closeFailed("second")}, 2, Failed {true, "second"}},
        {"retry fails otherwise", {closeFailed("first"), deletionApiError(ProfileAPIError::Unreachable {})}, 2,
            Failed {true, "first"}},
        {"retry throws another type", {closeFailed(""), std::make_exception_ptr(std::runtime_error("x"))}, 2,
            Failed {true, std::nullopt}},
        {"502 with another code", {deletionApiError(ProfileAPIError::ServerError {502, "bad_gateway", "m"})}, 1,
            Failed {}},
        {"500 with the code", {deletionApiError(ProfileAPIError::ServerError {500, "account_delete_failed", "m"})}, 1,
            Failed {}},
        {"502 without a body", {deletionApiError(ProfileAPIError::Server {502})}, 1, Failed {}},
        {"another error type", {std::make_exception_ptr(std::runtime_error("x"))}, 1, Failed {}},
    };
    for (const auto& c : cases) {
        ScriptedDeletion run;
        run.script = c.script;
        run.start();
        ASSERT_EQ(run.outcomes.size(), 1U) << c.name;
        EXPECT_EQ(run.outcomes.front(), c.outcome) << c.name;
        EXPECT_EQ(run.attempts, c.attempts) << c.name;
        // One pause belongs to each retry, so two attempts make one pause and a single attempt
        // makes none.
        EXPECT_EQ(run.pauses, c.attempts - 1) << c.name;
    }
}

TEST(AccountDeletion, TheRetryWaitsForThePause)
{
    std::function<void()> pauseDone;
    int attempts = 0;
    std::vector<DeletionOutcome> outcomes;
    AccountDeletion::run(
        [&](auto done) {
            // Counted before the answer is chosen, so the first run sees 1 and fails while the
            // second succeeds.
            ++attempts;
            done(attempts == 1 ? closeFailed("busy") : nullptr);
        },
        [&](auto done) { pauseDone = std::move(done); }, [&](DeletionOutcome outcome) { outcomes.push_back(outcome); });
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(outcomes.empty());
    // Releasing the stored callback runs the second attempt and delivers the outcome before this
    // call returns.
    pauseDone();
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(outcomes, std::vector<DeletionOutcome> {Deleted {}});
}

} // namespace
} // namespace zorvi
