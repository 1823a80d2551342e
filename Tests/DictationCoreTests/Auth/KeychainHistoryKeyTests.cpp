/*
 * Checks the life of the key that seals the history: made on first use, kept in the keychain as
 * Base64 text, read back by later objects and replaced only after a discard. The failure tests
 * share one rule, that a key is neither overwritten nor used when the keychain cannot confirm it,
 * and that the status is logged.
 */
#include "Auth/KeychainHistoryKey.h"
#include "History/HistoryCipher.h"
#include "Support/Base64.h"
#include "Support/CapturedDiagnostics.h"
#include "Twins/InMemoryKeychain.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

class KeychainHistoryKeyTest : public ::testing::Test {
protected:
    // Each call builds a fresh object over the same keychain, so a key it returns must come from
    // the stored item and not from memory.
    KeychainHistoryKey makeKey()
    {
        return KeychainHistoryKey(m_keychain, "device", "zorvi.insights.key", m_log.diagnostics());
    }

    std::shared_ptr<InMemoryKeychain> m_keychain = std::make_shared<InMemoryKeychain>();
    CapturedDiagnostics m_log;
};

TEST_F(KeychainHistoryKeyTest, MakesTheKeyOnceAndReadsItBackLater)
{
    KeychainHistoryKey first = makeKey();
    const Bytes made = first.key();
    EXPECT_EQ(made.size(), HistoryCipher::keyBytes);
    EXPECT_TRUE(first.isNew());
    EXPECT_EQ(first.key(), made);
    // The item is looked up by the same two names as in makeKey, in reverse order.
    EXPECT_EQ(m_keychain->items.at({"zorvi.insights.key", "device"}).data, Base64::encode(made));

    KeychainHistoryKey later = makeKey();
    EXPECT_EQ(later.key(), made);
    EXPECT_FALSE(later.isNew());

    later.discard();
    EXPECT_TRUE(m_keychain->items.empty());
    EXPECT_NE(later.key(), made) << "after a discard the next key is a new one";
}

// A locked or unreachable keyring must not be taken for an empty one: a new key
// would make everything sealed before unreadable for good.
TEST_F(KeychainHistoryKeyTest, ALockedKeyringFailsWithoutReplacingTheKey)
{
    const Bytes stored = makeKey().key();
    m_keychain->failWith = 5;
    KeychainHistoryKey locked = makeKey();
    EXPECT_THROW(locked.key(), KeychainHistoryKeyError);
    EXPECT_TRUE(m_log.contains("history: key not readable status=5"));
    m_keychain->failWith.reset();
    EXPECT_EQ(locked.key(), stored) << "the next call asks again";
    EXPECT_EQ(m_keychain->items.at({"zorvi.insights.key", "device"}).data, Base64::encode(stored));

    // None of these yields a usable key. The second decodes to just 16 bytes, and the third looks
    // like 32 bytes but as Base64 stands for 24.
    for (const std::string& foreign : {std::string("short"), Base64::encode(Bytes(16, 7)), std::string(32, 'k')}) {
        m_keychain->items[{"zorvi.insights.key", "device"}].data = foreign;
        EXPECT_THROW(makeKey().key(), KeychainHistoryKeyError);
        EXPECT_EQ(m_keychain->items.at({"zorvi.insights.key", "device"}).data, foreign)
            << "a foreign item is left alone";
    }
}

TEST_F(KeychainHistoryKeyTest, AKeyThatCannotBeStoredIsNotUsed)
{
    // Reports that no item exists, then refuses to add one, so a new key is made but cannot be
    // kept.
    class RefusingKeychain final : public KeychainPort {
    public:
        KeychainRead copy(const std::string&, const std::string&) override { return {KeychainStatus::notFound(), {}}; }
        KeychainStatus update(const std::string&, const std::string&, const KeychainItem&) override
        {
            return KeychainStatus::notFound();
        }
        KeychainStatus add(const std::string&, const std::string&, const KeychainItem&) override
        {
            return KeychainStatus::failed(-25308);
        }
        KeychainStatus remove(const std::string&, const std::string&) override { return KeychainStatus::failed(9); }
    };
    KeychainHistoryKey key(std::make_shared<RefusingKeychain>(), "device", "zorvi.history.key", m_log.diagnostics());
    // Handing the key out anyway would seal data that nothing could open once this object is gone.
    EXPECT_THROW(key.key(), KeychainHistoryKeyError);
    EXPECT_FALSE(key.isNew());
    EXPECT_TRUE(m_log.contains("history: key not saved status=-25308"));
    // A failed removal is logged and does not throw, unlike a failed save.
    key.discard();
    EXPECT_TRUE(m_log.contains("history: key not deleted status=9"));
}

} // namespace
} // namespace zorvi
