/*
 * Drives LocalImport::run against the fixture's store and holds back both asynchronous answers, so
 * a test decides when the account and the upload result arrive. The account step parks its
 * callback in accountAnswer and the upload step parks its own in uploadAnswer. A test that wants
 * the upload result therefore answers the account first. What the run did is then read from
 * outcome, from marks and from the store.
 */
#include "ProfileImport/LocalImport.h"
#include "SettingsStore/StoreFixture.h"
#include "Twins/InMemoryDefaults.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

// The local profile upload runs beside the store and reads the store's own
// session, bound the way the application's importer binds it.
class SettingsStoreSessionTests : public StoreFixture {
protected:
    LocalImportSteps stepsOver(SettingsSessionPort& settings)
    {
        // The last step captures the session while this list is built, before the run begins.
        // After a sign-out the store's session no longer equals that value, which is how the run
        // learns that its results are stale.
        return LocalImportSteps {
            [] { return std::string(R"({"dictionary": ["Zorvi"]})"); },
            [this](auto answer) { accountAnswer = std::move(answer); },
            [this](const std::string& key) { return LocalImport::isImported(marks, "local", key); },
            [this](const std::string& key) { marks.set(key, DefaultsValue(true)); },
            [this](const std::string&, auto answer) { uploadAnswer = std::move(answer); },
            [&settings](const AccountInfo& account) { settings.noteAccount(account); },
            [&settings, started = settings.session()] { return settings.session() == started; },
        };
    }

    void start(SettingsSessionPort& settings)
    {
        LocalImport::run("local", LocalImport::Server::remote, LocalImport::SignIn::signedIn, stepsOver(settings),
            [this](LocalImport::Outcome ended) { outcome = ended; });
    }

    const AccountInfo account {"u-1", "a@example.com", "Ada", std::nullopt};
    const ImportCounts counts {{1, 0, 0}, {0, 0, 0}};
    InMemoryDefaults marks;
    LocalImportSteps::Answer<AccountInfo> accountAnswer;
    LocalImportSteps::Answer<ImportCounts> uploadAnswer;
    // Empty until the run reports its end, so a run that is still waiting does not compare equal
    // to any outcome.
    std::optional<LocalImport::Outcome> outcome;
};

TEST_F(SettingsStoreSessionTests, TheFetchedAccountReachesTheStore)
{
    int noted = 0;
    store->onAccountNoted = [&] { ++noted; };
    start(*store);
    accountAnswer(account);
    EXPECT_EQ(store->fetchedAccount(), account);
    EXPECT_EQ(noted, 1);

    uploadAnswer(counts);
    EXPECT_EQ(outcome, LocalImport::Outcome(LocalImport::Imported {counts}));
    EXPECT_TRUE(marks.boolean(LocalImport::flagKey("local", "u-1")).value_or(false));
}

TEST_F(SettingsStoreSessionTests, ASignOutDuringTheUploadDropsItsResult)
{
    start(*store);
    accountAnswer(account);
    // The account has already been noted here and only the upload is outstanding, so the session
    // has to be checked again when its answer comes.
    store->didSignOut();
    uploadAnswer(counts);
    EXPECT_EQ(outcome, LocalImport::Outcome(LocalImport::Ended::superseded));
    EXPECT_TRUE(marks.keys().empty()) << "nothing is remembered for a dropped result";
}

TEST_F(SettingsStoreSessionTests, ASignOutBeforeTheAccountArrivesDropsTheRun)
{
    start(*store);
    store->didSignOut();
    accountAnswer(account);
    EXPECT_EQ(outcome, LocalImport::Outcome(LocalImport::Ended::superseded));
    EXPECT_EQ(store->fetchedAccount(), std::nullopt) << "a stale account is not handed to the store";
}

} // namespace
} // namespace zorvi::test
