/*
 * Checks which keychain account a refresh token is filed under, when a stored token is kept or
 * cleared, and how the token store behaves over an in-memory keychain. The free tests cover the
 * pure rules: account names, the keep-or-clear decision and the choice between keychain and
 * memory. The fixture then builds stores over one shared keychain and one shared log, so state
 * passes between stores through the keychain's items. Loading refuses a token that carries another
 * host, while resolving at launch is the step that deletes it.
 */
#include "Auth/KeychainTokenStore.h"
#include "Auth/StoredSignIn.h"
#include "Support/CapturedDiagnostics.h"
#include "Twins/InMemoryKeychain.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace zorvi {
namespace {

using testing::ElementsAre;

const std::string service = KeychainTokenStore::serviceName("com.zorvi.app");

TEST(StoredSignInTests, AccountsAndHosts)
{
    EXPECT_EQ(service, "com.zorvi.app.auth");
    EXPECT_EQ(StoredSignIn::keychainAccount(ApiEnvironment::production), "refresh-token");
    // Production uses the bare account name; staging appends its sign-in host, so the two tokens
    // sit side by side under one service.
    EXPECT_EQ(StoredSignIn::keychainAccount(ApiEnvironment::staging),
        "refresh-token@" + StoredSignIn::signInHost(ApiEnvironment::staging));
    // Local and staging share one account, so a sign-in saved in one is found by the other.
    EXPECT_EQ(
        StoredSignIn::keychainAccount(ApiEnvironment::local), StoredSignIn::keychainAccount(ApiEnvironment::staging));
    EXPECT_FALSE(StoredSignIn::signInHost(ApiEnvironment::staging).empty());
    EXPECT_EQ(signInBase(ApiEnvironment::staging).find(StoredSignIn::signInHost(ApiEnvironment::staging)), 8U);
}

TEST(StoredSignInTests, DecisionTable)
{
    using StoredSignIn::Decision;
    const std::string staging = StoredSignIn::signInHost(ApiEnvironment::staging);
    const std::string production = StoredSignIn::signInHost(ApiEnvironment::production);
    struct Case {
        StoredTokenRead read;
        ApiEnvironment env;
        Decision expected;
    };
    // Differs from the staging host in the case of its first letter alone, to show that hosts are
    // compared exactly. The cast to unsigned char is needed because toupper is undefined for
    // negative char values.
    std::string upper = staging;
    upper[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[0])));
    // Clearing needs a token that was read and whose host is not exactly the environment's; a
    // missing or empty host counts as a mismatch. Nothing stored and an unreadable item both give
    // keep, so a failed read does not cost the user the sign-in.
    const Case cases[] = {
        {StoredToken {staging}, ApiEnvironment::local, Decision::keep},
        {StoredToken {production}, ApiEnvironment::production, Decision::keep},
        {StoredToken {production}, ApiEnvironment::staging, Decision::clear},
        {StoredToken {upper}, ApiEnvironment::staging, Decision::clear},
        {StoredToken {std::nullopt}, ApiEnvironment::production, Decision::clear},
        {StoredToken {""}, ApiEnvironment::production, Decision::clear},
        {NoStoredToken {}, ApiEnvironment::production, Decision::keep},
        {UnreadableStoredToken {}, ApiEnvironment::staging, Decision::keep},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(StoredSignIn::decide(cases[i].read, cases[i].env), cases[i].expected) << "case " << i;
}

TEST(StoredSignInTests, OnlyTheLocalEnvironmentWithTheBuiltInServerKeepsItsSignInInMemory)
{
    EXPECT_EQ(chooseTokenStore(ApiEnvironment::local, true), TokenStoreChoice::memory);
    EXPECT_EQ(chooseTokenStore(ApiEnvironment::local, false), TokenStoreChoice::keychain);
    // Outside the local environment the built-in server flag has no effect on the choice.
    for (bool bundled : {true, false}) {
        EXPECT_EQ(chooseTokenStore(ApiEnvironment::staging, bundled), TokenStoreChoice::keychain);
        EXPECT_EQ(chooseTokenStore(ApiEnvironment::production, bundled), TokenStoreChoice::keychain);
    }
}

class KeychainTokenStoreTests : public testing::Test {
protected:
    // Returns a fresh store over the fixture's keychain and log, so what a second store sees must
    // have come from the keychain and not from the first store's memory.
    KeychainTokenStore store(ApiEnvironment env)
    {
        return KeychainTokenStore(keychain, service, env, log.diagnostics());
    }

    // Writes behind the store's back, replacing an item already under that account, so a test can
    // plant hosts and bytes that saving would not produce.
    void put(ApiEnvironment env, KeychainItem item)
    {
        keychain.items[{service, StoredSignIn::keychainAccount(env)}] = std::move(item);
    }

    InMemoryKeychain keychain;
    CapturedDiagnostics log;
};

TEST_F(KeychainTokenStoreTests, NothingStoredIsNotAnError)
{
    auto production = store(ApiEnvironment::production);
    EXPECT_EQ(production.loadRefreshToken(), std::nullopt);
    // Clearing with no item present counts as success and logs nothing.
    production.clear();
    production.resolveAtLaunch();
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(KeychainTokenStoreTests, SavingAddsThenUpdatesOneItemPerProviderInstance)
{
    // Two separate stores do the saving, so the second must find the existing item in the keychain
    // and update it.
    store(ApiEnvironment::staging).saveRefreshToken("first");
    store(ApiEnvironment::staging).saveRefreshToken("second");
    ASSERT_EQ(keychain.items.size(), 1U);
    EXPECT_EQ(
        keychain.items.begin()->second, (KeychainItem {"second", StoredSignIn::signInHost(ApiEnvironment::staging)}));

    EXPECT_EQ(store(ApiEnvironment::local).loadRefreshToken(), "second");
    EXPECT_EQ(store(ApiEnvironment::production).loadRefreshToken(), std::nullopt);
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(KeychainTokenStoreTests, ATokenOfAnotherProviderIsNeverReturnedAndIsClearedAtLaunch)
{
    for (std::optional<std::string> host :
        {std::optional<std::string>("elsewhere.example"), std::optional<std::string>()}) {
        // The fixture lives across both rounds, so the log is emptied to keep the exact match
        // below to one round.
        log.clear();
        put(ApiEnvironment::production, {"token", host});
        auto production = store(ApiEnvironment::production);
        EXPECT_EQ(production.loadRefreshToken(), std::nullopt);
        // Loading hides the foreign token but leaves the item; the deletion belongs to
        // resolveAtLaunch.
        EXPECT_EQ(keychain.items.size(), 1U);
        production.resolveAtLaunch();
        EXPECT_TRUE(keychain.items.empty());
        EXPECT_THAT(log.texts(),
            ElementsAre("keychain: stored sign-in belongs to another sign-in provider instance or sign-in isn't set "
                        "up; cleared"));
    }
}

TEST_F(KeychainTokenStoreTests, AnUnusableItemIsReportedAndLeftInPlace)
{
    const std::string production = StoredSignIn::signInHost(ApiEnvironment::production);
    // Two kinds of unusable data: no bytes, and invalid UTF-8, where 0xC3 announces a two-byte
    // character but 0x28 is not a continuation byte.
    for (std::string data : {std::string(), std::string("\xC3\x28")}) {
        log.clear();
        put(ApiEnvironment::production, {data, production});
        // The local variable hides the fixture method of the same name even in its own
        // initializer, hence this->.
        auto store = this->store(ApiEnvironment::production);
        EXPECT_EQ(store.loadRefreshToken(), std::nullopt);
        store.resolveAtLaunch();
        EXPECT_EQ(keychain.items.size(), 1U);
        // One message comes from the load and one from the launch check, which reads the item
        // again and keeps it.
        EXPECT_THAT(log.texts(),
            ElementsAre("keychain: refresh token item unreadable", "keychain: refresh token item unreadable"));
    }
}

TEST_F(KeychainTokenStoreTests, KeychainFailuresAreLoggedWithTheirStatus)
{
    put(ApiEnvironment::production, {"token", StoredSignIn::signInHost(ApiEnvironment::production)});
    // Makes the keychain calls below fail with status 4, so the log shows which operation each
    // store call attempted, in order. The launch check stops after its failed read: no delete
    // message follows.
    keychain.failWith = 4;
    auto production = store(ApiEnvironment::production);
    EXPECT_EQ(production.loadRefreshToken(), std::nullopt);
    production.saveRefreshToken("new");
    production.clear();
    production.resolveAtLaunch();
    EXPECT_THAT(log.texts(),
        ElementsAre("keychain: read failed status=4", "keychain: save failed status=4",
            "keychain: delete failed status=4", "keychain: read failed status=4"));
    EXPECT_EQ(keychain.items.size(), 1U);
}

} // namespace
} // namespace zorvi
