#include "Support/Base64.h"
#include "Updates/AppVersion.h"
#include "Updates/IdleDebounce.h"
#include "Updates/RestartGate.h"
#include "Updates/UpdateCopy.h"
#include "Updates/UpdateDebug.h"
#include "Updates/UpdaterSetup.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

std::string updateKeyOf(std::size_t bytes)
{
    return Base64::encode(Bytes(bytes, 0x5A));
}

TEST(AppVersion, ParsesOneToThreeDecimalPiecesAndNothingElse)
{
    struct Case {
        const char* text;
        std::optional<AppVersion> expected;
    };
    const Case cases[] = {
        {"1.4", AppVersion {1, 4, 0}},
        {"1.4.0", AppVersion {1, 4, 0}},
        {"01.2", AppVersion {1, 2, 0}},
        {"7", AppVersion {7, 0, 0}},
        {"0.3.0", AppVersion {0, 3, 0}},
        {"9223372036854775807.0.1", AppVersion {INT64_MAX, 0, 1}},
        {"9223372036854775808", std::nullopt},
        {"1.4-beta", std::nullopt},
        {"v1.4", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..2", std::nullopt},
        {"1.", std::nullopt},
        {".1", std::nullopt},
        {"", std::nullopt},
        {"+1.2", std::nullopt},
        {"-1.2", std::nullopt},
        {" 1.2", std::nullopt},
        {"1.2 ", std::nullopt},
        {"1.٢", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppVersion::parse(c.text), c.expected) << c.text;
    EXPECT_EQ(AppVersion::parse("1.4"), AppVersion::parse("1.4.0"));
    EXPECT_LT(*AppVersion::parse("1.9.9"), *AppVersion::parse("1.10"));
    EXPECT_LT(*AppVersion::parse("1.4"), *AppVersion::parse("1.4.1"));
    EXPECT_GT(*AppVersion::parse("2"), *AppVersion::parse("1.99.99"));
}

TEST(UpdaterSetup, StartsOnlyInABundleWithA32ByteKeyAndAnAllowedFeed)
{
    const std::string key = updateKeyOf(32);
    struct Case {
        bool bundle;
        std::optional<std::string> key;
        std::optional<std::string> feed;
        bool starts;
        const char* why;
    };
    const Case cases[] = {
        {true, key, "https://updates.example.com/feed.json", true, "https"},
        {true, "  " + key + "\n", "https://updates.example.com/feed.json", true, "trimmed key"},
        {true, "\t\r\n" + key + " \n", "https://updates.example.com/feed.json", true, "trimmed breaks"},
        {true, updateKeyOf(31), "https://updates.example.com/feed.json", false, "31 bytes"},
        {true, updateKeyOf(33), "https://updates.example.com/feed.json", false, "33 bytes"},
        {true, "not base64 at all!", "https://updates.example.com/feed.json", false, "not Base64"},
        {true, key.substr(0, 20) + " " + key.substr(20), "https://updates.example.com/feed.json", false,
            "a space inside"},
        {true, "", "https://updates.example.com/feed.json", false, "empty key"},
        {true, std::nullopt, "https://updates.example.com/feed.json", false, "no key"},
        {false, key, "https://updates.example.com/feed.json", false, "build folder"},
        {true, key, std::nullopt, false, "no feed"},
        {true, key, "http://127.0.0.1:8089/feed.json", true, "loopback http"},
        {true, key, "http://localhost:8089/feed.json", true, "localhost http"},
        {true, key, "http://updates.example.com/feed.json", false, "remote http"},
        {true, key, "http://127.0.0.2/feed.json", false, "another loopback address"},
        {true, key, "ftp://updates.example.com/feed.json", false, "ftp"},
        {true, key, "HTTPS://updates.example.com/feed.json", false, "scheme must be exactly https"},
        {true, key, "https:///feed.json", false, "no host"},
        {true, key, "feed.json", false, "no scheme"},
        {true, key, "https://user:secret@updates.example.com/feed.json", false, "user info"},
        {true, key, "http://user@127.0.0.1/feed.json", false, "user info on loopback"},
        {true, key, "http://127.0.0.1@updates.example.com/feed.json", false, "loopback only as a user name"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UpdaterSetup::canStart(c.bundle, c.key, c.feed), c.starts) << c.why;
}

TEST(UpdateDebug, SwitchesActOnlyWithAPlainHttpFeedOn127001)
{
    const std::vector<std::string> all {
        "zorvi", "--debug-check-in-background", "--debug-restart-when-ready", "--debug-skip-welcome"};
    const UpdateDebug on {true, true, true};
    EXPECT_EQ(UpdateDebug::from("http://127.0.0.1:8089/feed.json", all), on);
    EXPECT_EQ(UpdateDebug::from("http://127.0.0.1/feed.json", {"--debug-restart-when-ready"}),
        (UpdateDebug {false, true, false}));
    // Whole arguments only.
    EXPECT_EQ(UpdateDebug::from("http://127.0.0.1/feed.json", {"--debug-restart-when-ready=1", "-debug-skip-welcome"}),
        UpdateDebug {});
    EXPECT_EQ(UpdateDebug::from("http://localhost:8089/feed.json", all), UpdateDebug {});
    EXPECT_EQ(UpdateDebug::from("https://127.0.0.1/feed.json", all), UpdateDebug {});
    EXPECT_EQ(UpdateDebug::from("https://updates.example.com/feed.json", all), UpdateDebug {});
    EXPECT_EQ(UpdateDebug::from("http://dev@127.0.0.1:8089/feed.json", all), UpdateDebug {});
    EXPECT_EQ(UpdateDebug::from(std::nullopt, all), UpdateDebug {});

    EXPECT_TRUE(UpdateDebug::isLocalFeed("http://127.0.0.1:8089/feed.json"));
    EXPECT_FALSE(UpdateDebug::isLocalFeed("http://localhost:8089/feed.json"));
    EXPECT_FALSE(UpdateDebug::isLocalFeed(std::nullopt));
}

TEST(RestartGate, QueuesABusyRequestUntilIdle)
{
    RestartGate gate;
    EXPECT_FALSE(gate.becameIdle());
    EXPECT_FALSE(gate.request(false));
    EXPECT_TRUE(gate.queued);
    EXPECT_TRUE(gate.becameIdle());
    EXPECT_FALSE(gate.queued);
    EXPECT_FALSE(gate.becameIdle());
    // A request while idle goes at once and leaves nothing queued.
    EXPECT_FALSE(gate.request(false));
    EXPECT_TRUE(gate.request(true));
    EXPECT_FALSE(gate.becameIdle());
}

TEST(IdleDebounce, NeedsOneSecondOfUninterruptedIdleTicks)
{
    IdleDebounce idle(1.0);
    EXPECT_FALSE(idle.update(true, 100.0));
    EXPECT_FALSE(idle.update(true, 100.5));
    EXPECT_TRUE(idle.update(true, 101.0));
    // A busy tick starts the measurement again.
    EXPECT_FALSE(idle.update(false, 101.5));
    EXPECT_FALSE(idle.since.has_value());
    EXPECT_FALSE(idle.update(true, 102.0));
    EXPECT_FALSE(idle.update(true, 102.5));
    EXPECT_TRUE(idle.update(true, 103.0));
    EXPECT_TRUE(idle.update(true, 103.5));
}

TEST(UpdateCopy, TextsInBothLanguages)
{
    const UpdateStatus ready = UpdateStatus::ready("1.5");
    EXPECT_EQ(VersionRow::text("1.4", ready, Lang::en), "Version 1.4 \u00B7 Update to 1.5 ready");
    EXPECT_EQ(VersionRow::text("1.4", ready, Lang::ar), "الإصدار 1.4 \u00B7 تحديث 1.5 جاهز");
    EXPECT_EQ(VersionRow::text("1.4", UpdateStatus::upToDate(), Lang::en), "Version 1.4 \u00B7 Up to date");
    EXPECT_EQ(VersionRow::text("1.4", UpdateStatus::upToDate(), Lang::ar), "الإصدار 1.4 \u00B7 محدّث");
    EXPECT_TRUE(VersionRow::showsRestart(ready));
    EXPECT_FALSE(VersionRow::showsRestart(UpdateStatus::upToDate()));
    EXPECT_EQ(MenuUpdateItem::title(ready, Lang::en), "Update ready \u2014 restart to finish");
    EXPECT_EQ(MenuUpdateItem::title(ready, Lang::ar), "التحديث جاهز \u2014 أعد التشغيل للإنهاء");
    EXPECT_EQ(MenuUpdateItem::title(UpdateStatus::upToDate(), Lang::en), std::nullopt);
    EXPECT_EQ(UpdateCopy::required(Lang::en), "Please update to keep dictating");
    EXPECT_EQ(UpdateCopy::updateButton(Lang::ar), "حدّث");
    EXPECT_EQ(UpdateCopy::restartNow(Lang::en), "Restart now");
    EXPECT_EQ(ready.logText(), "ready 1.5");
    EXPECT_EQ(UpdateStatus().logText(), "up-to-date");
}

} // namespace
} // namespace zorvi
