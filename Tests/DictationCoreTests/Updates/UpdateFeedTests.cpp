#include "TestSupport/TestSigningKey.h"
#include "Updates/ArchiveCheck.h"
#include "Updates/UpdateCheck.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using fixtures::TestSigningKey;

const std::string feedArchiveBytes = std::string(5000, 'z') + "end of the archive";
const AppVersion feedRunning {1, 4, 0};

TEST(UpdateFeed, DecodesOnlyCompleteFeeds)
{
    const TestSigningKey key;
    const std::string good = key.feed("1.5.0", "https://updates.example.com/zorvi-1.5.0.tar.gz", feedArchiveBytes);
    const auto feed = UpdateFeed::decode(good);
    ASSERT_TRUE(feed);
    EXPECT_EQ(feed->version, "1.5.0");
    EXPECT_EQ(feed->size, static_cast<std::int64_t>(feedArchiveBytes.size()));
    EXPECT_EQ(feed->sha256, TestSigningKey::sha256(feedArchiveBytes));
    EXPECT_EQ(feed->signature.size(), 64u);

    const auto changed = [&good](const char* key, nlohmann::json value) {
        auto json = nlohmann::json::parse(good);
        if (value.is_discarded())
            json.erase(key);
        else
            json[key] = value;
        return json.dump();
    };
    const nlohmann::json absent = nlohmann::json(nlohmann::json::value_t::discarded);
    for (const char* key : {"version", "url", "size", "sha256", "signature"})
        EXPECT_FALSE(UpdateFeed::decode(changed(key, absent))) << "without " << key;
    EXPECT_FALSE(UpdateFeed::decode(changed("version", "1.5-beta")));
    EXPECT_FALSE(UpdateFeed::decode(changed("size", 0)));
    EXPECT_FALSE(UpdateFeed::decode(changed("size", "5018")));
    EXPECT_FALSE(UpdateFeed::decode(changed("size", UpdateFeed::maxArchiveBytes + 1)));
    EXPECT_FALSE(UpdateFeed::decode(changed("sha256", std::string(63, 'a'))));
    EXPECT_FALSE(UpdateFeed::decode(changed("sha256", std::string(64, 'g'))));
    EXPECT_FALSE(UpdateFeed::decode(changed("signature", Base64::encode(Bytes(63, 1)))));
    EXPECT_FALSE(UpdateFeed::decode(changed("url", "")));
    EXPECT_TRUE(UpdateFeed::decode(changed("notes", "extra keys are ignored")));
    EXPECT_FALSE(UpdateFeed::decode("[]"));
    EXPECT_FALSE(UpdateFeed::decode("{"));
    EXPECT_FALSE(UpdateFeed::decode(std::string(UpdateFeed::maxFeedBytes + 1, ' ')));
}

TEST(UpdateCheck, OnlyASignedFeedOfANewerVersionIsDownloaded)
{
    const TestSigningKey key;
    const TestSigningKey stranger;
    const std::string url = "https://updates.example.com/zorvi.tar.gz";

    const auto newer = UpdateCheck::evaluate(key.feed("1.5", url, feedArchiveBytes), feedRunning, key.publicKey());
    ASSERT_TRUE(std::holds_alternative<UpdateCheck::Newer>(newer));
    EXPECT_EQ(std::get<UpdateCheck::Newer>(newer).feed.url, url);

    EXPECT_EQ(UpdateCheck::evaluate(key.feed("1.4.0", url, feedArchiveBytes), feedRunning, key.publicKey()),
        UpdateCheck::Result(UpdateCheck::NotNewer {"1.4.0"}));
    EXPECT_EQ(UpdateCheck::evaluate(key.feed("1.3.9", url, feedArchiveBytes), feedRunning, key.publicKey()),
        UpdateCheck::Result(UpdateCheck::NotNewer {"1.3.9"}));

    // Signed by another key.
    EXPECT_EQ(UpdateCheck::evaluate(stranger.feed("1.5", url, feedArchiveBytes), feedRunning, key.publicKey()),
        UpdateCheck::Result(UpdateCheck::Refused {"feed signature invalid"}));

    // Each signed value changed after signing.
    auto json = nlohmann::json::parse(key.feed("1.5", url, feedArchiveBytes));
    for (const auto& [field, value] : std::vector<std::pair<std::string, nlohmann::json>> {
             {"version", "1.6"}, {"size", feedArchiveBytes.size() + 1}, {"sha256", std::string(64, '0')}}) {
        auto tampered = json;
        tampered[field] = value;
        EXPECT_EQ(UpdateCheck::evaluate(tampered.dump(), feedRunning, key.publicKey()),
            UpdateCheck::Result(UpdateCheck::Refused {"feed signature invalid"}))
            << field;
    }

    // Plain HTTP to another machine is refused even when signed.
    EXPECT_EQ(UpdateCheck::evaluate(key.feed("1.5", "http://updates.example.com/zorvi.tar.gz", feedArchiveBytes),
                  feedRunning, key.publicKey()),
        UpdateCheck::Result(UpdateCheck::Refused {"archive address not allowed"}));
    EXPECT_TRUE(std::holds_alternative<UpdateCheck::Newer>(UpdateCheck::evaluate(
        key.feed("1.5", "http://127.0.0.1:9000/zorvi.tar.gz", feedArchiveBytes), feedRunning, key.publicKey())));
    EXPECT_EQ(UpdateCheck::evaluate("not json", feedRunning, key.publicKey()),
        UpdateCheck::Result(UpdateCheck::Refused {"feed malformed"}));
}

TEST(ArchiveCheck, RefusesShortLongAndAlteredArchives)
{
    const Bytes digest = fixtures::TestSigningKey::sha256(feedArchiveBytes);
    const auto size = static_cast<std::int64_t>(feedArchiveBytes.size());
    {
        ArchiveCheck check(size, digest);
        EXPECT_TRUE(check.add(std::string_view(feedArchiveBytes).substr(0, 100)));
        EXPECT_TRUE(check.add(std::string_view(feedArchiveBytes).substr(100)));
        EXPECT_EQ(check.finish(), ArchiveCheck::Verdict::matches);
    }
    {
        ArchiveCheck check(size, digest);
        check.add(std::string_view(feedArchiveBytes).substr(0, feedArchiveBytes.size() - 1));
        EXPECT_EQ(check.finish(), ArchiveCheck::Verdict::tooShort);
    }
    {
        ArchiveCheck check(size, digest);
        EXPECT_TRUE(check.add(feedArchiveBytes));
        EXPECT_FALSE(check.add("x"));
        EXPECT_EQ(check.finish(), ArchiveCheck::Verdict::tooLong);
    }
    {
        std::string altered = feedArchiveBytes;
        altered[42] = 'y';
        ArchiveCheck check(size, digest);
        check.add(altered);
        EXPECT_EQ(check.finish(), ArchiveCheck::Verdict::wrongDigest);
    }
}

} // namespace
} // namespace zorvi
