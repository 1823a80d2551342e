/*
 * Pins down the JSON form of HistoryEntry and the reading of the local storage setting. Entries
 * from the fixtures are encoded and decoded back, then hand-written documents probe what decode
 * tolerates and what it refuses with JsonDecodeError. It tolerates free member order, unknown
 * members, repeated keys and null optionals, while a required member that is absent or has the
 * wrong type is an error. The last tests cover values derived from an entry and the fallback for
 * unknown settings.
 */
#include "History/HistoryEntry.h"
#include "History/LocalStorageMode.h"
#include "Support/Json.h"
#include "Support/JsonRead.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEntryWithEveryMember;

TEST(HistoryEntry, WithoutOptionalsWritesOnlyTheRequiredKeysSortedAndCompact)
{
    const HistoryEntry entry = historyEntry("e1");
    // Absent optionals leave no key behind, not even a null, and createdAt is written with a
    // fraction even when it is whole.
    EXPECT_EQ(entry.encode(),
        R"({"aiEditUndone":false,"cleaned":"cleaned text","createdAt":1700000000000.0,"durationMs":1500,)"
        R"("final":"final text","id":"e1","needsUpload":false,"raw":"raw text","status":"done","words":2})");
    EXPECT_EQ(HistoryEntry::decode(entry.encode()), entry);
}

TEST(HistoryEntry, EveryFieldRoundTripsInSortedOrder)
{
    const HistoryEntry entry = historyEntryWithEveryMember();
    const std::string text = entry.encode();
    EXPECT_EQ(HistoryEntry::decode(text), entry);

    const Json parsed = Json::parse(text);
    std::vector<std::string> keys;
    for (const auto& [key, value] : parsed.items())
        keys.push_back(key);
    const std::vector<std::string> sorted = {"aiEditUndone", "appCategory", "appName", "audioFile", "cleaned",
        "cleanupLevel", "createdAt", "durationMs", "final", "id", "needsUpload", "raw", "serverId", "siteHost",
        "speechMs", "status", "tone", "transformOutput", "words"};
    EXPECT_EQ(keys, sorted);
    // Searched in the text itself, which shows that the half millisecond is written out and not
    // rounded away.
    EXPECT_NE(text.find(R"("createdAt":1700000000123.5)"), std::string::npos) << text;
}

TEST(HistoryEntry, ReadsAnyOrderIgnoresOtherKeysAndTakesNullAsAbsent)
{
    const std::string text
        = R"({"words":3,"status":"failed","raw":"r","needsUpload":true,"id":"x","final":"f","durationMs":7000,)"
          R"("createdAt":1700000000000,"cleaned":"c","aiEditUndone":false,"appName":null,"extra":{"deep":[1,2]}})";
    const HistoryEntry entry = HistoryEntry::decode(text);
    EXPECT_EQ(entry.id, "x");
    EXPECT_EQ(entry.status, HistoryStatus::failed);
    EXPECT_EQ(entry.createdAt, fixtures::historyEpoch());
    EXPECT_EQ(entry.appName, std::nullopt);
    EXPECT_TRUE(entry.needsUpload);
}

TEST(HistoryEntry, TheLastOfRepeatedKeysCountsAndNestedKeysAreNotMembers)
{
    // The first id is a number and the first createdAt an object, yet both pass because a valid
    // value follows. appName ends on null, so its earlier "a" is dropped, and the id, status and
    // final inside nested values must not reach the entry.
    const std::string text
        = R"({"id":7,"id":"x","createdAt":{"id":"inner"},"createdAt":1700000000000,"raw":"r","cleaned":"c",)"
          R"("final":"f","words":2,"durationMs":1,"status":"failed","aiEditUndone":false,"needsUpload":false,)"
          R"("appName":"a","appName":null,"extra":[{"status":"done"},[{"final":"no"}]]})";
    const HistoryEntry entry = HistoryEntry::decode(text);
    EXPECT_EQ(entry.id, "x");
    EXPECT_EQ(entry.createdAt, fixtures::historyEpoch());
    EXPECT_EQ(entry.appName, std::nullopt);
    EXPECT_EQ(entry.status, HistoryStatus::failed);
    EXPECT_EQ(entry.final, "f");

    // A good value followed by a bad one of the same key fails, and the first bad member is the one named.
    try {
        HistoryEntry::decode(R"({"id":"x","id":[],"words":"2"})");
        ADD_FAILURE() << "decoded";
    } catch (const JsonDecodeError& error) {
        EXPECT_EQ(error.path(), "id");
        EXPECT_EQ(error.problem(), "expected a string");
    }
    // The 300 nested arrays are well-formed JSON whose top level is not an object either, but the
    // depth problem is the one reported.
    for (const auto& [text, problem] : std::vector<std::pair<std::string, std::string>> {{"[]", "expected an object"},
             {"{\"id\":", "not a JSON document"}, {"\"x\"", "expected an object"},
             {std::string(300, '[') + std::string(300, ']'), std::string(tooDeepProblem)}}) {
        try {
            HistoryEntry::decode(text);
            ADD_FAILURE() << text;
        } catch (const JsonDecodeError& error) {
            EXPECT_EQ(error.problem(), problem) << text;
        }
    }
}

TEST(HistoryEntry, RefusesMissingOrMistypedMembers)
{
    const Json valid = Json::parse(historyEntry("e1").encode());
    struct Case {
        const char* key;
        Json value; // null removes the member
    };
    // Each row changes one member of a valid entry, so only that change can cause the refusal.
    // Being a number is not enough: words refuses 2.5, durationMs refuses the largest unsigned
    // 64-bit value and createdAt refuses 1e300. The optional members at the end may be missing,
    // but a value of the wrong type still fails.
    const Case cases[] = {
        {"id", nullptr},
        {"createdAt", nullptr},
        {"raw", nullptr},
        {"cleaned", nullptr},
        {"final", nullptr},
        {"words", nullptr},
        {"durationMs", nullptr},
        {"status", nullptr},
        {"aiEditUndone", nullptr},
        {"needsUpload", nullptr},
        {"needsUpload", 1},
        {"aiEditUndone", "false"},
        {"words", 2.5},
        {"words", "2"},
        {"durationMs", 18446744073709551615ULL},
        {"createdAt", "1700000000000"},
        {"createdAt", 1e300},
        {"status", "Done"},
        {"status", "deleted"},
        {"status", 0},
        {"final", 7},
        {"appName", 5},
        {"speechMs", "3"},
        {"audioFile", false},
    };
    for (const auto& c : cases) {
        Json changed = valid;
        if (c.value.is_null())
            changed.erase(c.key);
        else
            changed[c.key] = c.value;
        EXPECT_THROW(HistoryEntry::decode(changed.dump()), JsonDecodeError) << changed.dump();
    }
    EXPECT_THROW(HistoryEntry::decode("[]"), JsonDecodeError);
    EXPECT_THROW(HistoryEntry::decode("{\"id\":"), JsonDecodeError);
}

TEST(HistoryEntry, CompressedRecordingAndPastedText)
{
    HistoryEntry entry = historyEntry("e1");
    EXPECT_FALSE(entry.hasAAC());
    entry.audioFile = "e1.pcm";
    EXPECT_FALSE(entry.hasAAC());
    entry.audioFile = "e1.m4a";
    EXPECT_TRUE(entry.hasAAC());

    EXPECT_EQ(entry.pasted(), "final text");
    entry.transformOutput = "";
    EXPECT_EQ(entry.pasted(), "final text");
    entry.transformOutput = "transformed";
    EXPECT_EQ(entry.pasted(), "transformed");
}

TEST(LocalStorageMode, FromASettingOnlyExactDayAndNeverLeaveStore)
{
    // Matching is exact, so "Store", "DAY" and "weekly" fall back to store, as an absent setting
    // does.
    const std::pair<std::optional<std::string_view>, LocalStorageMode> cases[] = {
        {std::nullopt, LocalStorageMode::store},
        {"", LocalStorageMode::store},
        {"store", LocalStorageMode::store},
        {"Store", LocalStorageMode::store},
        {"DAY", LocalStorageMode::store},
        {"weekly", LocalStorageMode::store},
        {"day", LocalStorageMode::day},
        {"never", LocalStorageMode::never},
    };
    for (const auto& [setting, mode] : cases)
        EXPECT_EQ(localStorageMode(setting), mode) << setting.value_or("absent");
    // fromRaw itself reports an unknown name as nullopt, so the fallback to store is the work of
    // localStorageMode.
    EXPECT_EQ(fromRaw<LocalStorageMode>("Day"), std::nullopt);
    EXPECT_EQ(fromRaw<HistoryStatus>("cancelled"), HistoryStatus::cancelled);
}

} // namespace
} // namespace zorvi
