/*
 * Checks how a page of the service's history is read from JSON, and how far one mistake reaches. A
 * bad optional field falls back to an empty value and the row stays. A row without a usable id or
 * creation date moves to `skipped` with its id, where known, and a problem text. A page without a
 * list of rows, or with a cursor of the wrong type, throws JsonDecodeError.
 */
#include "History/ServerHistoryPage.h"
#include "Support/IsoDate.h"
#include "Support/JsonRead.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

// Dereferences the parse result unchecked, so pass only dates that IsoDate can read.
TimePoint date(const char* text)
{
    return *IsoDate::parse(text);
}

TEST(ServerHistoryPage, ReadsAFullRowAndFallsBackFieldByField)
{
    // The second row gives most of its optional fields a wrong type. Nothing is converted: the
    // text "2" becomes 0 words, not 2, and 1.5 becomes an absent speech length, not 1.
    auto page = ServerHistoryPage::fromJson(Json::parse(R"({
        "rows": [
            {"id": "r1", "createdAt": "2025-05-14T08:00:00.5Z", "deviceId": "dev-12345", "appCategory": "work",
             "appName": "Mail", "siteHost": "example.com", "raw": "um hi", "cleaned": "Hi", "final": "Hi.",
             "tone": "formal", "cleanupLevel": "light", "words": 2, "durationMs": 1500, "speechMs": 1200,
             "audioKey": "k/1", "audioExpiresAt": "2025-06-01T00:00:00Z"},
            {"id": "r2", "createdAt": "2025-05-14T09:00:00Z", "deviceId": 7, "raw": null, "final": 3,
             "words": "2", "speechMs": 1.5, "audioKey": true, "audioExpiresAt": "soon"}
        ],
        "next": "cursor-2"
    })"));
    // Stops the test here on a wrong count, because the lines below index into the rows.
    ASSERT_EQ(page.rows.size(), 2U);
    const auto& full = page.rows[0];
    EXPECT_EQ(full.createdAt, date("2025-05-14T08:00:00.500Z"));
    EXPECT_EQ(full.deviceId, "dev-12345");
    EXPECT_EQ(full.appName, "Mail");
    EXPECT_EQ(full.final, "Hi.");
    EXPECT_EQ(full.speechMs, 1200);
    EXPECT_TRUE(full.hasAudio);
    EXPECT_EQ(full.audioExpiresAt, date("2025-06-01T00:00:00Z"));

    // Texts fall back to "", the word count to 0 and optional members to absent. An audio key that
    // is not a text means no audio.
    const auto& sparse = page.rows[1];
    EXPECT_EQ(sparse.deviceId, std::nullopt);
    EXPECT_EQ(sparse.raw, "");
    EXPECT_EQ(sparse.final, "");
    EXPECT_EQ(sparse.words, 0);
    EXPECT_EQ(sparse.speechMs, std::nullopt);
    EXPECT_FALSE(sparse.hasAudio);
    EXPECT_EQ(sparse.audioExpiresAt, std::nullopt);
    EXPECT_EQ(page.next, "cursor-2");
}

TEST(ServerHistoryPage, DatesBeyondTheClocksRangeNeverBecomeOtherDates)
{
    const auto rows = ServerHistoryPage::fromJson(Json::parse(R"({"rows": [
        {"id": "r1", "createdAt": "2025-05-14T08:00:00Z", "audioExpiresAt": "9999-12-31T23:59:59.999Z"},
        {"id": "r2", "createdAt": "2025-05-14T08:00:00Z", "audioExpiresAt": "0000-01-01T00:00:00Z"}
    ]})"))
                          .rows;
    ASSERT_EQ(rows.size(), 2U);
    // An expiry date out of range is moved to the nearest end of the range, so it still lies far
    // ahead or far back. A creation date gets no such treatment below, since it would place the
    // row at a false moment.
    EXPECT_EQ(rows[0].audioExpiresAt, IsoDate::latest());
    EXPECT_EQ(rows[1].audioExpiresAt, IsoDate::earliest());

    // A row created beyond the clock's range is left out and named; the page
    // stays, or it would fail again at every retry.
    for (const char* createdAt : {"9999-12-31T23:59:59.999Z", "0000-01-01T00:00:00Z", "2262-04-12T00:00:00Z"}) {
        // nlohmann makes an object of a brace list whose items are all pairs led by a text, and an
        // array of other lists; `rows` thus becomes an array of three objects. A signed 64-bit
        // count of nanoseconds from 1970 ends late on 2262-04-11, so the third date is only
        // minutes too far.
        const Json body {
            {"rows",
                {{{"id", "r1"}, {"createdAt", createdAt}}, {{"id", "r2"}, {"createdAt", "2025-05-14T08:00:00Z"}},
                    {{"id", "r3"}, {"createdAt", createdAt}}}},
            {"next", "cursor-2"}};
        const auto page = ServerHistoryPage::fromJson(body);
        ASSERT_EQ(page.rows.size(), 1U) << createdAt;
        EXPECT_EQ(page.rows[0].id, "r2");
        // Skipped rows keep the order they had on the page, also with a good row between them.
        ASSERT_EQ(page.skipped.size(), 2U);
        EXPECT_EQ(page.skipped[0].id, "r1");
        EXPECT_EQ(page.skipped[1].id, "r3");
        EXPECT_EQ(page.next, "cursor-2");
    }
}

// One row the service got wrong costs that row alone: the rest of the page,
// and the pages after it, still arrive.
TEST(ServerHistoryPage, ARowThatCannotBeReadIsLeftOutAndThePageKept)
{
    // The second column is the id expected in `skipped`: empty when the row has none, has one that
    // is not a text, or is no object at all. 30 February is well formed but no real day, and a
    // number is not taken as milliseconds.
    const struct {
        const char* row;
        const char* id;
    } bad[] = {
        {R"({"createdAt": "2025-05-14T08:00:00Z"})", ""},
        {R"({"id": 7, "createdAt": "2025-05-14T08:00:00Z"})", ""},
        {R"({"id": "r1", "createdAt": "yesterday"})", "r1"},
        {R"({"id": "r1", "createdAt": 1747209600000})", "r1"},
        {R"({"id": "r1", "createdAt": "2025-02-30T08:00:00Z"})", "r1"},
        {R"({"id": "r1"})", "r1"},
        {R"("r1")", ""},
        {R"(null)", ""},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.row);
        // The bad row stands first, so reading has to carry on past it to reach "r2".
        const auto page = ServerHistoryPage::fromJson(Json::parse(std::string(R"({"rows": [)") + c.row
            + R"(, {"id": "r2", "createdAt": "2025-05-14T08:00:00Z"}], "next": "cursor-2"})"));
        ASSERT_EQ(page.rows.size(), 1U);
        EXPECT_EQ(page.rows[0].id, "r2");
        ASSERT_EQ(page.skipped.size(), 1U);
        EXPECT_EQ(page.skipped[0].id, c.id);
        EXPECT_FALSE(page.skipped[0].problem.empty());
        EXPECT_EQ(page.next, "cursor-2");
    }
}

TEST(ServerHistoryPage, APageWithoutRowsOrWithAMistypedCursorFails)
{
    // The bodies lack `rows`, give an object in its place, or give a number as cursor. A null
    // cursor is valid and equals an absent one, as the comparison with a default page shows.
    for (const char* body : {R"({})", R"({"rows": {}})", R"({"rows": [], "next": 5})"})
        EXPECT_THROW(ServerHistoryPage::fromJson(Json::parse(body)), JsonDecodeError) << body;
    EXPECT_EQ(ServerHistoryPage::fromJson(Json::parse(R"({"rows": [], "next": null})")), ServerHistoryPage {});
}

} // namespace
} // namespace zorvi
