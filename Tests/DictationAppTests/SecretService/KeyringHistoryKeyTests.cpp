#include "Auth/KeychainHistoryKey.h"
#include "HistoryStore/DispatchHistoryQueue.h"
#include "Platform/Keyring/SecretServiceKeychain.h"
#include "Support/CapturedDiagnostics.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <atomic>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

// The history key in a real Secret Service, asked from the history's own file
// queue as the encrypted store asks it. Run in a keyring of its own (see
// CMakeLists.txt): the last test locks the login keyring for good.
namespace zorvi::app {
namespace {

using ::testing::ElementsAre;

const std::string account = "device-under-test";

class KeyringHistoryKeyTest : public ::testing::Test {
protected:
    std::shared_ptr<KeychainHistoryKey> makeKey()
    {
        return std::make_shared<KeychainHistoryKey>(keychain, account, "zorvi.history.key", log.diagnostics());
    }

    // The key as the file queue's thread gets it, or the failure it threw.
    std::optional<Bytes> keyOnQueue(KeychainHistoryKey& key)
    {
        return queue.sync([&]() -> std::optional<Bytes> {
            try {
                return key.key();
            } catch (const KeychainHistoryKeyError&) {
                return std::nullopt;
            }
        });
    }

    std::shared_ptr<SecretServiceKeychain> keychain {std::make_shared<SecretServiceKeychain>()};
    DispatchHistoryQueue queue {"com.zorvi.history"};
    CapturedDiagnostics log;
};

TEST_F(KeyringHistoryKeyTest, AKeyMadeOnTheFileQueueIsFoundByTheNextRun)
{
    const auto first = makeKey();
    const auto made = keyOnQueue(*first);
    ASSERT_TRUE(made) << ::testing::PrintToString(log.texts());
    EXPECT_EQ(made->size(), 32U);
    EXPECT_TRUE(first->isNew());

    const auto next = makeKey();
    EXPECT_EQ(keyOnQueue(*next), made);
    EXPECT_FALSE(next->isNew());
    EXPECT_TRUE(log.texts().empty());
}

// A locked keyring answers "not found" like an empty one; the key must not be
// replaced by a new one, which would make the history folder unreadable.
TEST_F(KeyringHistoryKeyTest, ALockedKeyringIsUnreadableAndKeepsTheKey)
{
    const auto first = makeKey();
    const auto made = keyOnQueue(*first);
    ASSERT_TRUE(made);

    QDBusInterface secrets(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QDBusConnection::sessionBus());
    const QList<QDBusObjectPath> login {QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))};
    const QDBusMessage locked = secrets.call(QStringLiteral("Lock"), QVariant::fromValue(login));
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

    const auto next = makeKey();
    EXPECT_EQ(keyOnQueue(*next), std::nullopt);
    EXPECT_FALSE(next->isNew());
    EXPECT_THAT(log.texts(), ElementsAre("history: key not readable status=101"));
    // Nothing was written over the locked item.
    EXPECT_EQ(keychain->copy("zorvi.history.key", account).status,
        KeychainStatus::failed(SecretServiceKeychain::collectionLocked));
}

// A first run on a locked keyring: the new key cannot be saved. The user is
// asked to unlock once (here no prompt can show), told once, and every later
// try fails as locked without a prompt.
TEST_F(KeyringHistoryKeyTest, ANewKeyForALockedKeyringAsksToUnlockOnce)
{
    QDBusInterface secrets(QStringLiteral("org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QDBusConnection::sessionBus());
    const QList<QDBusObjectPath> login {QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login"))};
    const QDBusMessage locked = secrets.call(QStringLiteral("Lock"), QVariant::fromValue(login));
    ASSERT_EQ(locked.type(), QDBusMessage::ReplyMessage) << locked.errorMessage().toStdString();

    std::atomic<int> refusals {0};
    keychain = std::make_shared<SecretServiceKeychain>([&refusals] { ++refusals; });
    const auto key = std::make_shared<KeychainHistoryKey>(keychain, "first-run", "zorvi.history.key", log.diagnostics());
    for (int attempt = 0; attempt < 3; ++attempt)
        EXPECT_EQ(keyOnQueue(*key), std::nullopt);
    EXPECT_EQ(refusals.load(), 1);
    EXPECT_THAT(log.texts(),
        ElementsAre("history: key not saved status=101", "history: key not saved status=101",
            "history: key not saved status=101"));
    EXPECT_EQ(keychain->copy("zorvi.history.key", "first-run").status.kind, KeychainStatus::Kind::notFound);
}

} // namespace
} // namespace zorvi::app
