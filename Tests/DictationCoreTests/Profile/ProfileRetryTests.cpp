/*
 * Checks that a write is run a second time after a revision conflict, once at most, in both the
 * throwing form and the completion form of ProfileRetry. Both tests go through the same table from
 * cases(): ScriptedWrite gives the answers and records the revisions it was called with, and
 * expectResult compares the final outcome. A conflict carries the current profile, whose revision
 * the second run uses.
 */
#include "Profile/ProfileRetry.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zorvi {
namespace {

ProfileView profileAt(std::int64_t revision)
{
    ProfileView profile;
    profile.revision = revision;
    return profile;
}

std::exception_ptr conflictAt(std::int64_t revision)
{
    return std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Conflict {profileAt(revision)}));
}

std::exception_ptr retryError(ProfileAPIError::Case value)
{
    return std::make_exception_ptr(ProfileAPIError(std::move(value)));
}

// A write that answers from a script and records the revision of each run.
struct ScriptedWrite {
    std::vector<ProfileRetry::Outcome> script;
    std::vector<std::int64_t> runs;

    ProfileRetry::Outcome next(std::int64_t revision)
    {
        // Recorded first, so the size less one is the index of this run's answer. A run beyond the
        // script makes at() throw.
        runs.push_back(revision);
        return script.at(runs.size() - 1);
    }
};

struct Case {
    const char* name;
    std::vector<ProfileRetry::Outcome> script;
    std::vector<std::int64_t> runs;
    // The revision of the profile returned, or the failure expected.
    std::variant<std::int64_t, std::exception_ptr> result;
};

std::vector<Case> cases()
{
    // Named so that the script and the expected result share one pointer. Two exception_ptr values
    // are equal only when they refer to the same exception object, so a second error built from
    // equal values would not match.
    const auto secondConflict = conflictAt(9);
    const auto validation = retryError(ProfileAPIError::Validation {"too_long", "Too long"});
    const auto unreachable = retryError(ProfileAPIError::Unreachable {});
    const auto foreign = std::make_exception_ptr(std::runtime_error("disk full"));
    const auto afterRetry = retryError(ProfileAPIError::Server {500});
    // The first run uses 4, the revision passed in by the tests. After conflictAt(8) the second
    // run uses 8, and the success that follows returns revision 9.
    return {
        {"success", {profileAt(5)}, {4}, std::int64_t {5}},
        {"conflict then success", {conflictAt(8), profileAt(9)}, {4, 8}, std::int64_t {9}},
        {"second conflict is not retried", {conflictAt(8), secondConflict}, {4, 8}, secondConflict},
        {"retry fails otherwise", {conflictAt(8), afterRetry}, {4, 8}, afterRetry},
        {"validation", {validation}, {4}, validation},
        {"unreachable", {unreachable}, {4}, unreachable},
        {"another error type", {foreign}, {4}, foreign},
    };
}

// A failed ASSERT leaves only this function, so the caller's loop still goes on to the next case.
void expectResult(const Case& c, const ProfileRetry::Outcome& outcome)
{
    if (const auto* revision = std::get_if<std::int64_t>(&c.result)) {
        ASSERT_TRUE(std::holds_alternative<ProfileView>(outcome)) << c.name;
        EXPECT_EQ(std::get<ProfileView>(outcome).revision, *revision) << c.name;
        return;
    }
    ASSERT_TRUE(std::holds_alternative<std::exception_ptr>(outcome)) << c.name;
    // The very failure of the last run is passed on, not a copy or a wrapper.
    EXPECT_EQ(std::get<std::exception_ptr>(outcome), std::get<std::exception_ptr>(c.result)) << c.name;
}

TEST(ProfileRetry, RunsAgainOnceAndOnlyOnConflict)
{
    for (const auto& c : cases()) {
        ScriptedWrite write {c.script, {}};
        ProfileRetry::Outcome outcome;
        try {
            outcome = ProfileRetry::perform(4, [&](std::int64_t revision) {
                // This form reports failure by throwing, so a scripted failure is rethrown here.
                // The catch below turns it back into an Outcome, which lets expectResult serve
                // both tests.
                auto answer = write.next(revision);
                if (auto* failure = std::get_if<std::exception_ptr>(&answer))
                    std::rethrow_exception(*failure);
                return std::get<ProfileView>(answer);
            });
        } catch (...) {
            outcome = std::current_exception();
        }
        EXPECT_EQ(write.runs, c.runs) << c.name;
        expectResult(c, outcome);
    }
}

TEST(ProfileRetry, CompletionFormRetriesTheSameWay)
{
    for (const auto& c : cases()) {
        ScriptedWrite write {c.script, {}};
        std::vector<ProfileRetry::Outcome> completions;
        // Answers are delivered later, as a network reply would be.
        std::vector<std::function<void()>> pending;
        ProfileRetry::performAsync(
            4,
            [&](std::int64_t revision, ProfileRetry::Done done) {
                // The revision and done are copied because the callback's parameters are gone by
                // the time the answer is delivered. The write is captured by reference, which
                // holds because it outlives the queue.
                pending.push_back([&write, revision, done] { done(write.next(revision)); });
            },
            [&](ProfileRetry::Outcome outcome) { completions.push_back(std::move(outcome)); });
        while (!pending.empty()) {
            // Taken out of the queue before it is called, because delivering a conflict may add
            // the retry to pending. That could move the vector's storage while a function inside
            // it was still running.
            auto deliver = std::move(pending.front());
            pending.erase(pending.begin());
            deliver();
        }
        EXPECT_EQ(write.runs, c.runs) << c.name;
        // Exactly one completion is due for each case, also after a retry, and front() needs at
        // least that one.
        ASSERT_EQ(completions.size(), 1u) << c.name;
        expectResult(c, completions.front());
    }
}

} // namespace
} // namespace zorvi
