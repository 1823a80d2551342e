/*
 * Checks the cache of insights records over in-memory preferences and an in-memory keychain. Each
 * save goes to a preferences entry named after its kind and account; the voice profile is sealed
 * on the way with a key from the keychain, while the response is kept as readable JSON. Reads give
 * nothing when the bytes are altered, of the wrong type, incomplete or cannot be opened. The tests
 * look at the stored bytes directly as well as through the cache.
 */
#include "Auth/KeychainHistoryKey.h"
#include "Insights/InsightsMemory.h"
#include "Support/Defaults.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryKeychain.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

const CachedVoiceProfile explainer {{"The Explainer", "so basically", "gonna", "mornings"}, 12000, "en"};

// The cache as the application keeps it: preferences, sealed under a keychain key.
class InsightsMemoryTest : public ::testing::Test {
protected:
    // Each call makes a new cache and a new key object over the same two stores, so a later cache
    // can open what an earlier one sealed.
    InsightsMemory memory()
    {
        return InsightsMemory::inDefaults(m_defaults,
            std::make_shared<KeychainHistoryKey>(m_keychain, "device", "zorvi.insights.key", Diagnostics::silent()));
    }

    std::shared_ptr<InMemoryDefaults> m_defaults = std::make_shared<InMemoryDefaults>();
    std::shared_ptr<InMemoryKeychain> m_keychain = std::make_shared<InMemoryKeychain>();
};

TEST_F(InsightsMemoryTest, KeysNameTheKindAndTheAccountInAsciiOnly)
{
    // The underscore and the dot each become a hyphen, while digits and letter case are kept.
    EXPECT_EQ(InsightsMemory::key("voice", "u_7.Ab"), "insights-voice-u-7-Ab");
    // Three Arabic letters give three hyphens after the separator: one for each letter, not one
    // for each UTF-8 byte.
    EXPECT_EQ(InsightsMemory::key("response", "علي"), "insights-response----");
    EXPECT_EQ(InsightsMemory::key("response", "علي"), InsightsMemory::key("response", "سعد"));
}

TEST_F(InsightsMemoryTest, RecordsRoundTripAndOnlyTheVoiceProfileIsSealed)
{
    const InsightsMemory cache = memory();
    InsightsResponse record;
    record.lifetimeWords = 4000;
    record.milestone = Milestone {MilestoneKind::words, 1000};
    cache.saveResponse(record, "u1");
    cache.saveVoice(explainer, "u1");
    cache.saveAttempt({12000, "en", "2025-05-14"}, "u1");

    EXPECT_EQ(cache.response("u1"), record);
    EXPECT_EQ(cache.voice("u1"), explainer);
    EXPECT_EQ(cache.attempt("u1"), (InsightsMemory::Attempt {12000, "en", "2025-05-14"}));
    // Records belong to one account, so what u1 saved is absent for u2.
    EXPECT_EQ(cache.response("u2"), std::nullopt);

    const std::string plain(textOf(*m_defaults->data("insights-response-u1")));
    EXPECT_NE(plain.find("\"lifetimeWords\":4000"), std::string::npos);
    const std::string sealed(textOf(*m_defaults->data("insights-voice-u1")));
    EXPECT_EQ(sealed.find("Explainer"), std::string::npos);

    cache.removeVoice("u1");
    EXPECT_EQ(cache.voice("u1"), std::nullopt);
    // Only the cache's own entries go in clearAll; here the response and the attempt are still
    // stored when it runs.
    m_defaults->set("unrelated", true);
    cache.clearAll();
    EXPECT_EQ(m_defaults->keys(), std::vector<std::string> {"unrelated"});
}

TEST_F(InsightsMemoryTest, ATamperedOrForeignRecordReadsAsAbsentAndStaysUntilReplaced)
{
    const InsightsMemory cache = memory();
    cache.saveVoice(explainer, "u1");
    Bytes tampered = *m_defaults->data("insights-voice-u1");
    // One flipped bit in the middle is enough for the whole profile to be refused.
    tampered[tampered.size() / 2] ^= 0x01;
    m_defaults->set("insights-voice-u1", tampered);
    EXPECT_EQ(cache.voice("u1"), std::nullopt);
    EXPECT_EQ(m_defaults->data("insights-voice-u1"), tampered) << "the bytes are not removed";

    m_defaults->set("insights-voice-u1", bytesOf(dumpJson(explainer.toJson())));
    EXPECT_EQ(cache.voice("u1"), std::nullopt) << "an unsealed profile is not taken";
    // Valid JSON, but the required parts of a response are absent.
    m_defaults->set("insights-response-u1", bytesOf("{\"lifetimeWords\": 1}"));
    EXPECT_EQ(cache.response("u1"), std::nullopt);
    // A preference of another type, a string instead of bytes, also reads as absent.
    m_defaults->set("insights-attempt-u1", std::string("not data"));
    EXPECT_EQ(cache.attempt("u1"), std::nullopt);

    cache.saveVoice(explainer, "u1");
    EXPECT_EQ(cache.voice("u1"), explainer);
}

// A locked keyring costs the voice profile and nothing else: no throw, no
// figure from elsewhere, and the profile comes back once the keyring opens.
TEST_F(InsightsMemoryTest, ALockedKeyringCostsOnlyTheSealedProfile)
{
    memory().saveVoice(explainer, "u1");
    const Bytes before = *m_defaults->data("insights-voice-u1");

    m_keychain->failWith = 1;
    // A new cache, so it cannot hold a key read before the failure began.
    const InsightsMemory locked = memory();
    EXPECT_EQ(locked.voice("u1"), std::nullopt);
    locked.saveVoice({{"Other", "", "", ""}, 37000, "en"}, "u1");
    EXPECT_EQ(m_defaults->data("insights-voice-u1"), before) << "nothing is written without the key";
    locked.saveResponse(InsightsResponse::empty, "u1");
    EXPECT_EQ(locked.response("u1"), InsightsResponse::empty);

    m_keychain->failWith.reset();
    // The same cache object reads again, so a failed key lookup must not be remembered.
    EXPECT_EQ(locked.voice("u1"), explainer);
}

TEST_F(InsightsMemoryTest, ADiscardedKeyLeavesOldProfilesUnreadable)
{
    auto key = std::make_shared<KeychainHistoryKey>(m_keychain, "device", "zorvi.insights.key", Diagnostics::silent());
    const InsightsMemory cache = InsightsMemory::inDefaults(m_defaults, key);
    cache.saveVoice(explainer, "u1");
    // The cache shares this key object, so the discard takes effect without building a new cache.
    key->discard();
    EXPECT_EQ(cache.voice("u1"), std::nullopt);
}

} // namespace
} // namespace zorvi
