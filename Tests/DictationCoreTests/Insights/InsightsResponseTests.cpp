/*
 * Checks how the service's insights record is read from JSON and written back. Required parts that
 * are missing or incomplete make the whole read throw, while some optional parts fall back to
 * absent when they cannot be read. Each test starts from the same valid record and changes one
 * thing, so a result can be traced to that change.
 */
#include "Insights/InsightsResponse.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// Holds the required parts and leaves out the three optional ones, so that a test can add each
// alone. The unknown key, fix and kind check that additions by the service do not break the
// reading.
Json baseRecord()
{
    return Json::parse(R"({
        "lifetimeWords": 12000, "desktopWords": 9000, "monthWords": 800,
        "fixes": [{"id": "wordsCorrected", "count": 4}, {"id": "somethingNew", "count": 1}],
        "kinds": [{"kind": "email", "dictations": 3, "words": 120}, {"kind": "robots", "dictations": 1, "words": 5}],
        "streak": {"current": 2, "longest": 9},
        "heatmap": [{"day": "2025-05-14", "words": 300}],
        "unknownKey": true
    })");
}

TEST(InsightsResponse, ReadsTheRecordAndWritesBackOnlyWhatItHolds)
{
    InsightsResponse record = InsightsResponse::fromJson(baseRecord());
    EXPECT_EQ(record.lifetimeWords, 12000);
    ASSERT_EQ(record.fixes.size(), 2U);
    // Unknown names are kept at this stage; the model made from the record is what drops them.
    EXPECT_EQ(record.fixes[1], (InsightsResponse::Fix {"somethingNew", 1}));
    EXPECT_EQ(record.kinds[1].kind, "robots");
    EXPECT_EQ(record.streak, (InsightsResponse::Streak {2, 9}));
    EXPECT_EQ(record.typingSpeeds, std::nullopt);
    EXPECT_EQ(record.last30Words, std::nullopt);
    EXPECT_EQ(record.milestone, std::nullopt);

    Json written = record.toJson();
    // Absent parts are left out of the JSON altogether, not written as null.
    EXPECT_FALSE(written.contains("typingSpeeds"));
    EXPECT_FALSE(written.contains("last30Words"));
    EXPECT_FALSE(written.contains("milestone"));
    EXPECT_EQ(InsightsResponse::fromJson(written), record);

    record.typingSpeeds = TypingSpeeds {"survey", 40, 12};
    record.last30Words = 700;
    record.milestone = Milestone {MilestoneKind::streak, 7};
    EXPECT_EQ(InsightsResponse::fromJson(record.toJson()), record);
    EXPECT_EQ(InsightsResponse::empty, InsightsResponse {});
}

TEST(InsightsResponse, UnreadableOptionalPartsReadAsAbsent)
{
    // Each pair is a key and its raw JSON text. A negative count, a number in quotes, an unknown
    // milestone kind and a milestone without a value all read as absent.
    const char* lenient[][2] = {
        {"last30Words", "-5"},
        {"last30Words", "\"12\""},
        {"last30Words", "null"},
        {"milestone", R"({"kind": "words", "value": -1})"},
        {"milestone", R"({"kind": "decades", "value": 1})"},
        {"milestone", R"({"kind": "words"})"},
        {"typingSpeeds", "null"},
    };
    for (const auto& [key, value] : lenient) {
        Json body = baseRecord();
        body[key] = Json::parse(value);
        InsightsResponse record = InsightsResponse::fromJson(body);
        // The base record has none of the three parts, so all three must be absent in every round.
        EXPECT_EQ(record.last30Words, std::nullopt) << key << value;
        EXPECT_EQ(record.milestone, std::nullopt) << key << value;
        EXPECT_EQ(record.typingSpeeds, std::nullopt) << key << value;
        EXPECT_EQ(record.lifetimeWords, 12000) << key << value;
    }
}

TEST(InsightsResponse, MissingOrIncompleteRequiredPartsFailTheRecord)
{
    for (const char* key : {"lifetimeWords", "fixes", "kinds", "streak", "heatmap"}) {
        Json body = baseRecord();
        body.erase(key);
        EXPECT_THROW(InsightsResponse::fromJson(body), JsonDecodeError) << key;
    }
    Json partialSpeeds = baseRecord();
    // Typing speeds may be missing or null, but once an object is there it must be complete. A
    // milestone without its value, by contrast, is only dropped.
    partialSpeeds["typingSpeeds"] = Json::parse(R"({"source": "survey"})");
    EXPECT_THROW(InsightsResponse::fromJson(partialSpeeds), JsonDecodeError);

    // One incomplete entry fails the whole record; the list is not shortened to its good entries.
    Json badFix = baseRecord();
    badFix["fixes"][0].erase("count");
    EXPECT_THROW(InsightsResponse::fromJson(badFix), JsonDecodeError);
}

} // namespace
} // namespace zorvi
