/*
 * Exercises the keychain against a running Secret Service over the session bus, first with raw
 * items and then through the refresh token store built on it. The tests share one keyring, so each
 * must cope with what earlier ones left, and their order matters: the last one locks the login
 * collection. The main thread of the checks is the difference between an item that is absent and
 * one that cannot be read because its collection is locked.
 */
#include "Auth/KeychainTokenStore.h"
#include "Platform/Keyring/SecretServiceKeychain.h"
#include "Support/CapturedDiagnostics.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// These tests need the private Secret Service that with-keyring.sh starts.
namespace zorvi::app {
namespace {

using testing::ElementsAre;

// Raw keychain calls and token stores use the same service name, so SetUp can remove what a store
// saved.
const std::string service = KeychainTokenStore::serviceName("com.zorvi.app.test");

// The keychain here has no refusal callback. The log is handed to the token stores and not to the
// keychain, so direct keychain calls add no lines to it.
class SecretServiceKeychainTests : public testing::Test {
protected:
    void SetUp() override
    {
        // Removes the sign-in items left by an earlier test. The result is ignored because there
        // may be nothing to remove. The local environment needs no entry: it reads the item that
        // staging saves. Items "a" and "b" are removed by the test that adds them.
        for (auto env : {ApiEnvironment::production, ApiEnvironment::staging})
            keychain.remove(service, StoredSignIn::keychainAccount(env));
    }

    SecretServiceKeychain keychain;
    CapturedDiagnostics log;
};

TEST_F(SecretServiceKeychainTests, ItemsRoundTripWithTheirGenericAttribute)
{
    EXPECT_EQ(keychain.copy(service, "a").status.kind, KeychainStatus::Kind::notFound);
    // An update of a missing item answers notFound and, as the next read shows, does not create
    // it.
    EXPECT_EQ(keychain.update(service, "a", {"x", "h"}).kind, KeychainStatus::Kind::notFound);
    EXPECT_EQ(keychain.copy(service, "a").status.kind, KeychainStatus::Kind::notFound);

    ASSERT_EQ(keychain.add(service, "a", {"token-1", "host.example"}), KeychainStatus::success());
    // An item without the generic attribute must read back as nullopt, not as an empty string.
    ASSERT_EQ(keychain.add(service, "b", {"token-b", std::nullopt}), KeychainStatus::success());
    EXPECT_EQ(keychain.copy(service, "a"),
        (KeychainRead {KeychainStatus::success(), KeychainItem {"token-1", "host.example"}}));
    EXPECT_EQ(keychain.copy(service, "b").item, (KeychainItem {"token-b", std::nullopt}));

    // An update replaces both the secret and the attribute, and leaves the other account under the
    // same service alone.
    ASSERT_EQ(keychain.update(service, "a", {"token-2", "other.example"}), KeychainStatus::success());
    EXPECT_EQ(keychain.copy(service, "a").item, (KeychainItem {"token-2", "other.example"}));
    EXPECT_EQ(keychain.copy(service, "b").item, (KeychainItem {"token-b", std::nullopt}));

    EXPECT_EQ(keychain.remove(service, "a"), KeychainStatus::success());
    EXPECT_EQ(keychain.remove(service, "b"), KeychainStatus::success());
    // Removing what is not there is no failure.
    EXPECT_NE(keychain.remove(service, "a").kind, KeychainStatus::Kind::failed);
    EXPECT_EQ(keychain.copy(service, "a").status.kind, KeychainStatus::Kind::notFound);
}

TEST_F(SecretServiceKeychainTests, TheRefreshTokenStoreKeepsOneItemPerProviderInstance)
{
    KeychainTokenStore staging(keychain, service, ApiEnvironment::staging, log.diagnostics());
    staging.saveRefreshToken("first");
    // The second save overwrites the first, so one item remains for the account.
    staging.saveRefreshToken("second");

    KeychainTokenStore local(keychain, service, ApiEnvironment::local, log.diagnostics());
    KeychainTokenStore production(keychain, service, ApiEnvironment::production, log.diagnostics());
    // Staging and local use one provider instance and therefore one item; production has its own
    // and finds nothing.
    EXPECT_EQ(local.loadRefreshToken(), "second");
    EXPECT_EQ(production.loadRefreshToken(), std::nullopt);
    // Resolving at launch must leave a readable token in place.
    local.resolveAtLaunch();
    EXPECT_EQ(staging.loadRefreshToken(), "second");

    // Clearing through one store empties the other too, as they share the item.
    staging.clear();
    EXPECT_EQ(local.loadRefreshToken(), std::nullopt);
    EXPECT_TRUE(log.texts().empty());
}

TEST_F(SecretServiceKeychainTests, ALockedKeyringThatHoldsNoneOfOurItemsHidesNothing)
{
    // The test depends on a collection named "other" that is already locked, and asserts that
    // first: with an unlocked one the rest would prove nothing.
    QDBusInterface other(QStringLiteral("org.freedesktop.secrets"),
        QStringLiteral("/org/freedesktop/secrets/collection/other"), QStringLiteral("org.freedesktop.DBus.Properties"),
        QDBusConnection::sessionBus());
    const QDBusReply<QDBusVariant> locked = other.call(
        QStringLiteral("Get"), QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked"));
    ASSERT_TRUE(locked.isValid()) << locked.error().message().toStdString();
    ASSERT_TRUE(locked.value().variant().toBool());

    const std::string account = StoredSignIn::keychainAccount(ApiEnvironment::production);
    // Reads notFound rather than collectionLocked, although a locked collection exists. A first
    // sign-in can then save and load as usual.
    EXPECT_EQ(keychain.copy(service, account).status.kind, KeychainStatus::Kind::notFound);
    KeychainTokenStore production(keychain, service, ApiEnvironment::production, log.diagnostics());
    production.saveRefreshToken("first");
    EXPECT_EQ(production.loadRefreshToken(), "first");
    EXPECT_TRUE(log.texts().empty());
}

// Runs last: the keyring cannot be unlocked again without a prompt.
TEST_F(SecretServiceKeychainTests, ALockedKeyringIsUnreadableNotEmpty)
{
    KeychainTokenStore production(keychain, service, ApiEnvironment::production, log.diagnostics());
    // The token is saved and read back before locking, so the later failure can come only from the
    // lock.
    production.saveRefreshToken("kept");
    ASSERT_EQ(production.loadRefreshToken(), "kept");

    QDBusInterface secrets(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QDBusConnection::sessionBus());
    const QList<QDBusObjectPath> login {QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))};
    const QDBusMessage locked = secrets.call(QStringLiteral("Lock"), QVariant::fromValue(login));
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

    // The status must tell a locked item from a missing one; the store's nullopt below cannot,
    // which is why the log is checked as well.
    EXPECT_EQ(keychain.copy(service, StoredSignIn::keychainAccount(ApiEnvironment::production)).status,
        KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
    EXPECT_EQ(production.loadRefreshToken(), std::nullopt);
    production.resolveAtLaunch();
    // One line comes from the load and one from resolveAtLaunch. The direct copy above them logs
    // nothing.
    EXPECT_THAT(log.texts(), ElementsAre("keychain: read failed status=101", "keychain: read failed status=101"));

    // The keyring is asked to unlock; here no prompt can show (with-keyring.sh
    // runs without a display), which counts as a refusal, told once and never asked again.
    int refusals = 0;
    // A second keychain is needed because the fixture's one was made without a callback to count
    // refusals.
    const auto asking = std::make_shared<SecretServiceKeychain>([&refusals] { ++refusals; });
    const std::string account = StoredSignIn::keychainAccount(ApiEnvironment::production);
    EXPECT_EQ(asking->copy(service, account).status, KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
    EXPECT_EQ(refusals, 1);
    // Neither a read, nor a new item in the locked collection, asks again.
    EXPECT_EQ(asking->copy(service, account).status, KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
    EXPECT_EQ(asking->add(service, "new", {"x", {}}), KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
    EXPECT_EQ(asking->update(service, account, {"y", {}}),
        KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
    EXPECT_EQ(refusals, 1);
}

} // namespace
} // namespace zorvi::app

int main(int argc, char** argv)
{
    // QtDBus needs an application object before the session bus is used, so this program has its
    // own main. InitGoogleMock also initialises GoogleTest.
    QCoreApplication app(argc, argv);
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
