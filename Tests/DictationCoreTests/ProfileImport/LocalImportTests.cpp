/*
 * Runs the upload of a local profile file over in-memory preferences and checks how each run ends.
 * A run settles the local conditions, reads the file, fetches the account and then uploads; the
 * fixture parks both service answers in queues so a test decides when they arrive. A test
 * therefore calls start, then answerAccount, then answerUpload, because each helper takes the
 * front of its queue. Marks go to one defaults store shared by the runs of a test, so a later run
 * sees what an earlier one remembered. The last tests pin down the key strings and the renaming of
 * the machine key.
 */
#include "Profile/ProfileAPIError.h"
#include "ProfileImport/LocalImport.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace zorvi {
namespace {

using LocalImport::Ended;
using LocalImport::Imported;
using LocalOutcome = LocalImport::Outcome;
using LocalImport::Server;
using LocalImport::SignIn;

// The two groups differ, so an outcome that swapped them would not compare equal.
const ImportCounts uploadedCounts {{3, 0, 1}, {1, 1, 0}};

// The steps over in-memory preferences; the service's answers wait until the test gives them.
class LocalImportTest : public testing::Test {
protected:
    // Build the steps anew for each run: the last lambda copies session at this moment, and a
    // later ++session makes the run see that its sign-in is no longer current.
    LocalImportSteps steps()
    {
        // The lambdas are matched by position, so their order must follow the fields of
        // LocalImportSteps.
        return LocalImportSteps {
            [this] {
                ++reads;
                return file;
            },
            [this](auto answer) { accountAnswers.push_back(std::move(answer)); },
            [this](const std::string& key) { return LocalImport::isImported(defaults, env, key); },
            [this](const std::string& key) { defaults.set(key, DefaultsValue(true)); },
            [this](const std::string& bytes, auto answer) {
                // This list keeps growing across the runs of a test, while uploadAnswers shrinks
                // as answers are given, so its size is the total number of uploads.
                uploaded.push_back(bytes);
                uploadAnswers.push_back(std::move(answer));
            },
            [this](const AccountInfo& account) { noted.push_back(account.userId); },
            [this, started = session] { return session == started; },
        };
    }

    void start(Server server = Server::remote, SignIn signIn = SignIn::signedIn)
    {
        // Clearing the old outcome keeps the result of a previous run from satisfying a check on
        // this one; it stays empty while the run waits for an answer.
        outcome.reset();
        LocalImport::run(env, server, signIn, steps(), [this](LocalOutcome ended) { outcome = ended; });
    }

    // Answers the oldest waiting account fetch.
    void answerAccount(std::variant<AccountInfo, std::exception_ptr> answer)
    {
        // The callback leaves the queue before it is called, so a fetch queued from inside it
        // cannot disturb the vector. The queue must not be empty, as front() would then be
        // undefined.
        auto waiting = std::move(accountAnswers.front());
        accountAnswers.erase(accountAnswers.begin());
        waiting(std::move(answer));
    }
    // Needs a run that got past its account answer and really uploaded; a run that ended as
    // alreadyImported leaves nothing here to answer.
    void answerUpload(std::variant<ImportCounts, std::exception_ptr> answer)
    {
        auto waiting = std::move(uploadAnswers.front());
        uploadAnswers.erase(uploadAnswers.begin());
        waiting(std::move(answer));
    }
    static AccountInfo account(std::string userId)
    {
        return AccountInfo {std::move(userId), "u@example.com", std::nullopt, std::nullopt};
    }

    // A missing key and a stored false look the same here, so tests that expect nothing to be
    // written check defaults.keys() instead.
    bool marked(const std::string& key) const { return defaults.boolean(key).value_or(false); }

    std::string env {"production"};
    InMemoryDefaults defaults;
    std::variant<std::string, FileContents::ReadFailure> file {std::string(R"({"dictionary": ["Zorvi"]})")};
    int session {1};
    int reads {0};
    std::vector<LocalImportSteps::Answer<AccountInfo>> accountAnswers;
    std::vector<LocalImportSteps::Answer<ImportCounts>> uploadAnswers;
    std::vector<std::string> uploaded;
    std::vector<std::string> noted;
    std::optional<LocalOutcome> outcome;
};

TEST_F(LocalImportTest, EndsBeforeAskingTheServiceWhenThereIsNothingToDo)
{
    struct Case {
        Server server;
        SignIn signIn;
        std::variant<std::string, FileContents::ReadFailure> file;
        Ended outcome;
        int reads;
    };
    // The rows fix the order of the checks: a bundled server wins over being signed out, and both
    // end the run before the file is read, hence 0 reads.
    const Case cases[] = {
        {Server::bundled, SignIn::signedIn, "{}", Ended::notInThisBuild, 0},
        {Server::bundled, SignIn::signedOut, "{}", Ended::notInThisBuild, 0},
        {Server::remote, SignIn::signedOut, "{}", Ended::notSignedIn, 0},
        {Server::remote, SignIn::signedIn, FileContents::ReadFailure::unreadable, Ended::noLocalFile, 1},
        {Server::remote, SignIn::signedIn, FileContents::ReadFailure::tooLarge, Ended::tooLarge, 1},
    };
    for (const auto& c : cases) {
        reads = 0;
        file = c.file;
        start(c.server, c.signIn);
        EXPECT_EQ(outcome, LocalOutcome {c.outcome});
        EXPECT_EQ(reads, c.reads);
    }
    EXPECT_TRUE(accountAnswers.empty());
    // An unreadable or too large file leaves no mark, so it does not block a later run.
    EXPECT_TRUE(defaults.keys().empty());
}

TEST_F(LocalImportTest, UploadsOnceAndThenNeverAgainOnThisMachine)
{
    start();
    answerAccount(account("u1"));
    EXPECT_EQ(noted, std::vector<std::string> {"u1"});
    ASSERT_EQ(uploaded, std::vector<std::string> {R"({"dictionary": ["Zorvi"]})"});
    answerUpload(uploadedCounts);
    EXPECT_EQ(outcome, LocalOutcome {Imported {uploadedCounts}});
    EXPECT_TRUE(marked("importedLocalProfile.production.u1"));
    EXPECT_TRUE(marked("importedLocalProfileOnThisMachine.production"));

    // Another account of the same environment on the same machine.
    start();
    // u2 has no mark of its own; the machine mark written for u1 is what stops this run, after the
    // account answer and before any upload.
    answerAccount(account("u2"));
    EXPECT_EQ(outcome, LocalOutcome {Ended::alreadyImported});
    EXPECT_EQ(uploaded.size(), 1U);
}

TEST_F(LocalImportTest, AFailedAccountFetchOrUploadRemembersNothing)
{
    start();
    answerAccount(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Unreachable {})));
    EXPECT_EQ(outcome, LocalOutcome {Ended::failed});
    EXPECT_TRUE(noted.empty());

    start();
    answerAccount(account("u1"));
    // A server error is treated as passing, unlike a validation refusal: it leaves no mark, so the
    // next run uploads again.
    answerUpload(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Server {500})));
    EXPECT_EQ(outcome, LocalOutcome {Ended::failed});
    // Undecodable counts reach the run as another error.
    start();
    answerAccount(account("u1"));
    answerUpload(std::make_exception_ptr(std::runtime_error("not import counts")));
    EXPECT_EQ(outcome, LocalOutcome {Ended::failed});
    EXPECT_TRUE(defaults.keys().empty());

    start();
    answerAccount(account("u1"));
    answerUpload(uploadedCounts);
    EXPECT_EQ(outcome, LocalOutcome {Imported {uploadedCounts}});
    // Four runs give three uploads: the failed account fetch sent nothing, while the 500, the
    // undecodable counts and the success sent one each.
    EXPECT_EQ(uploaded.size(), 3U);
}

TEST_F(LocalImportTest, AValidationRefusalIsFinalForEveryAccount)
{
    start();
    answerAccount(account("u1"));
    answerUpload(std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Validation {"invalid", ""})));
    EXPECT_EQ(outcome, LocalOutcome {Ended::invalidFile});
    // A refusal sets the invalid mark and the machine mark but leaves the account's imported mark
    // unset, so the two endings stay distinguishable.
    EXPECT_TRUE(marked("importedLocalProfileInvalid.production.u1"));
    EXPECT_TRUE(marked("importedLocalProfileOnThisMachine.production"));
    EXPECT_FALSE(marked("importedLocalProfile.production.u1"));

    start();
    answerAccount(account("u2"));
    EXPECT_EQ(outcome, LocalOutcome {Ended::alreadyImported});
    EXPECT_EQ(uploaded.size(), 1U);
}

TEST_F(LocalImportTest, AnotherAccountsFlagOfTheSameEnvironmentCountsForTheMachine)
{
    defaults.set("importedLocalProfile.staging.u1", DefaultsValue(true));
    start();
    answerAccount(account("u1"));
    // This upload is deliberately left unanswered, so the run writes no mark and the flag set next
    // is the one thing that can stop the second run.
    EXPECT_EQ(uploaded.size(), 1U) << "a flag of another environment does not count";

    defaults.set("importedLocalProfile.production.old", DefaultsValue(true));
    start();
    answerAccount(account("u1"));
    EXPECT_EQ(outcome, LocalOutcome {Ended::alreadyImported});
    EXPECT_EQ(uploaded.size(), 1U);

    // Only a true value counts, and only for the machine key.
    InMemoryDefaults other;
    other.set("importedLocalProfile.production.old", DefaultsValue(false));
    other.set("importedLocalProfile.production.x", DefaultsValue(std::string("true")));
    EXPECT_FALSE(LocalImport::isImported(other, "production", "importedLocalProfileOnThisMachine.production"));
    other.set("importedLocalProfile.production.y", DefaultsValue(true));
    EXPECT_TRUE(LocalImport::isImported(other, "production", "importedLocalProfileOnThisMachine.production"));
    // Account flags are searched for the machine key alone; asking for y's invalid key finds
    // nothing although y's imported flag is true.
    EXPECT_FALSE(LocalImport::isImported(other, "production", "importedLocalProfileInvalid.production.y"));
}

TEST_F(LocalImportTest, ASignInChangeWhileWaitingDropsTheResult)
{
    start();
    // The run copied session as 1 and now finds 2, so even a good account answer is dropped before
    // it is noted or uploaded.
    ++session;
    answerAccount(account("u1"));
    EXPECT_EQ(outcome, LocalOutcome {Ended::superseded});
    EXPECT_TRUE(noted.empty());
    EXPECT_TRUE(uploaded.empty());

    // Both answers would write marks in a current session, the first as imported and the second as
    // invalid, so both must be shown to write none.
    for (auto answer : {std::variant<ImportCounts, std::exception_ptr>(uploadedCounts),
             std::variant<ImportCounts, std::exception_ptr>(
                 std::make_exception_ptr(ProfileAPIError(ProfileAPIError::Validation {"invalid", ""})))}) {
        start();
        answerAccount(account("u1"));
        // Changed after the account answer, so the upload has already gone out and just its result
        // is dropped. The next start copies the new number and begins as current.
        ++session;
        answerUpload(answer);
        EXPECT_EQ(outcome, LocalOutcome {Ended::superseded});
    }
    EXPECT_TRUE(defaults.keys().empty());
}

TEST(LocalImportKeys, CarryTheEnvironmentAndTheAccount)
{
    // The dot after the prefix matters: the invalid and machine keys begin with the same letters
    // and differ from this one before their first dot.
    EXPECT_EQ(LocalImport::flagKey("staging", "u-7"), "importedLocalProfile.staging.u-7");
    EXPECT_EQ(LocalImport::invalidKey("local", "u-7"), "importedLocalProfileInvalid.local.u-7");
    EXPECT_EQ(LocalImport::machineFlagKey("production"), "importedLocalProfileOnThisMachine.production");
}

TEST(LocalImportKeys, TheMachineKeyOfEarlierVersionsIsMovedOnce)
{
    InMemoryDefaults defaults;
    defaults.set("importedLocalProfileOnThisMac.production", DefaultsValue(true));
    defaults.set("importedLocalProfileOnThisMac.staging", DefaultsValue(false));
    // The second pass finds the old keys gone and must leave the moved one alone; "local" has no
    // old key in either pass.
    for (int pass = 0; pass < 2; ++pass) {
        for (const char* env : {"production", "staging", "local"})
            LocalImport::moveLegacyMachineKey(defaults, env);
    }
    EXPECT_EQ(defaults.boolean("importedLocalProfileOnThisMachine.production"), true);
    EXPECT_TRUE(LocalImport::isImported(defaults, "production", "importedLocalProfileOnThisMachine.production"));
    EXPECT_FALSE(defaults.contains("importedLocalProfileOnThisMachine.staging"));
    // Both old keys are gone, yet just one new key exists: a stored true is carried over, a stored
    // false is dropped.
    EXPECT_EQ(defaults.keys(), std::vector<std::string> {"importedLocalProfileOnThisMachine.production"});
}

} // namespace
} // namespace zorvi
