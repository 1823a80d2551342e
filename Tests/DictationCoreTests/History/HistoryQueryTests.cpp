/*
 * Checks how HistoryQuery finds entries by text and hands them out in pages. The search tests fix
 * which members are looked at, what counts as a blank search and how letters are compared. The
 * paging tests fix one order, newest first and then by id descending, and two ways to go on:
 * `page` with a date that is strictly excluded, and `pageAfter` with a cursor of date and id. The
 * `ids` helper reduces a page to its ids so that order can be compared at a glance.
 */
#include "History/HistoryEntry.h"
#include "History/HistoryQuery.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEpoch;

TEST(HistoryQuery, MatchesSearchesTheTextsAndAppIgnoringCase)
{
    // Each text holds a word the others lack, such as "twelve" in `cleaned` or "uh" in `raw`, so a
    // failing case points at one member. The site host and the tone are filled in to show that
    // they are not searched.
    HistoryEntry entry = historyEntry("e1");
    entry.final = "Meet me at noon";
    entry.cleaned = "meet me at twelve";
    entry.raw = "uh meet me\nat noon";
    entry.transformOutput = "Let us meet at Caf\xC3\xA9 Central";
    entry.appName = "org.mozilla.Thunderbird";
    entry.siteHost = "calendar.example.org";
    entry.tone = "formal";

    struct Case {
        std::optional<std::string> search;
        bool matches;
    };
    // A search of spaces, tabs or no-break spaces counts as no search: a tab occurs in none of
    // these texts and still matches. "cafe" fails because a letter without its accent is a
    // different letter, even when the accent could be stored as a separate mark.
    const Case cases[] = {
        {std::nullopt, true},
        {"", true},
        {"   ", true},
        {"\t", true},
        {"\xC2\xA0", true},
        {"MEET ME", true},
        {"twelve", true},
        {"uh meet", true},
        {"thunderbird", true},
        // A leading blank stays: "meet" must follow a blank, and "Meet" starts the text.
        {" meet me at noon", false},
        {" central", true},
        // One line break is a search of its own, found only in `raw`.
        {"\n", true},
        {"me\nat", true},
        {"me\nnoon", false},
        // The transform's precomposed letter matches one written with a combining mark.
        {"cafe\xCC\x81", true},
        {"cafe", false},
        {"calendar", false},
        {"formal", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryQuery::matches(entry, c.search), c.matches) << c.search.value_or("absent");

    // With no line break in any of the three texts, "\n" must fail. This shows it is really
    // searched for and not dropped as blank; " noon" shows the same for a leading space.
    HistoryEntry plain = historyEntry("e2");
    plain.final = "noon";
    plain.cleaned = "noon";
    plain.raw = "noon";
    EXPECT_FALSE(HistoryQuery::matches(plain, std::string("\n")));
    EXPECT_FALSE(HistoryQuery::matches(plain, std::string(" noon")));
}

TEST(HistoryQuery, LowerCasesFullyRatherThanByByte)
{
    HistoryEntry entry = historyEntry("e1");
    // Capital sigma has two small forms. Lower-casing letter by letter gives the inner one, CF 83,
    // while this text ends in CF 82, so the two meet only if the word's end is taken into account
    // or both forms are folded together.
    entry.final = "\xCE\xBF\xCE\xB4\xCF\x8C\xCF\x82"; // "οδός", ending in a final sigma
    EXPECT_TRUE(HistoryQuery::matches(entry, std::string("\xCE\x9F\xCE\x94\xCE\x8C\xCE\xA3"))); // "ΟΔΌΣ"
    entry.final = "\xC3\xA9t\xC3\xA9"; // "été"
    EXPECT_TRUE(HistoryQuery::matches(entry, std::string("\xC3\x89T\xC3\x89"))); // "ÉTÉ"
}

std::vector<std::string> ids(const std::vector<HistoryEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.id);
    return result;
}

TEST(HistoryQuery, PagesNewestFirstStrictlyBeforeWithTiesByIdDescending)
{
    const TimePoint t0 = historyEpoch();
    // The list is deliberately out of order, and three entries share `t0`. Ids compare by byte, so
    // descending order is "b", "a", "B"; ignoring case would place "B" elsewhere.
    const std::vector<HistoryEntry> entries = {
        historyEntry("a", t0),
        historyEntry("old", t0 - std::chrono::hours(1)),
        historyEntry("b", t0),
        historyEntry("new", t0 + std::chrono::hours(1)),
        historyEntry("B", t0),
    };
    struct Case {
        std::optional<TimePoint> before;
        int limit;
        std::vector<std::string> ids;
    };
    // The `before` date is excluded: `t0` drops the three entries at that moment and leaves "old".
    // A limit of zero or below gives an empty page, not an unlimited one.
    const Case cases[] = {
        {std::nullopt, 10, {"new", "b", "a", "B", "old"}},
        {std::nullopt, 2, {"new", "b"}},
        {t0 + std::chrono::hours(1), 10, {"b", "a", "B", "old"}},
        {t0, 10, {"old"}},
        {t0 - std::chrono::hours(1), 10, {}},
        {std::nullopt, 0, {}},
        {std::nullopt, -1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ids(HistoryQuery::page(entries, c.before, c.limit, std::nullopt)), c.ids) << c.limit;
}

TEST(HistoryQuery, EntriesEqualInDateAndIdKeepTheirOrderOnEveryPage)
{
    // One id twice or more at one date: a page keeps them as they stood, so
    // paging the same list twice shows the same rows.
    std::vector<HistoryEntry> entries;
    // Gives 14 entries the id "x" and 26 the id "y", all at one date, with the position in the
    // list as the text, so that any reordering among equals shows.
    for (int index = 0; index < 40; ++index) {
        entries.push_back(historyEntry(index % 3 == 0 ? "x" : "y", historyEpoch()));
        entries.back().final = std::to_string(index);
    }
    // Added last but newer than the rest, so it must move to the front of every page.
    entries.push_back(historyEntry("z", historyEpoch() + std::chrono::minutes(1)));
    entries.back().final = "newest";
    std::vector<std::string> expected {"newest"};
    // Ids descend, so the "y" entries come before the "x" entries, each group in list order. A
    // limit of 5 therefore gives "newest", "1", "2", "4", "5".
    for (const char* id : {"y", "x"})
        for (const HistoryEntry& entry : entries)
            if (entry.id == id)
                expected.push_back(entry.final);
    // Small limits catch a partial sort that disturbs equal entries; 41 is the exact size of the
    // list and 60 goes past it.
    for (int limit : {1, 5, 17, 41, 60}) {
        std::vector<std::string> texts;
        for (const HistoryEntry& entry : HistoryQuery::page(entries, std::nullopt, limit, std::nullopt))
            texts.push_back(entry.final);
        const auto kept = std::min<std::size_t>(expected.size(), static_cast<std::size_t>(limit));
        EXPECT_EQ(
            texts, std::vector<std::string>(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(kept)))
            << limit;
    }
}

TEST(HistoryQuery, PagesOnlyMatchingEntries)
{
    std::vector<HistoryEntry> entries;
    for (int index = 0; index < 4; ++index) {
        entries.push_back(
            historyEntry(std::string("e").append(std::to_string(index)), historyEpoch() + std::chrono::minutes(index)));
        entries.back().final = index % 2 == 0 ? "even note" : "odd note";
    }
    EXPECT_EQ(ids(HistoryQuery::page(entries, std::nullopt, 10, std::string("EVEN"))),
        (std::vector<std::string> {"e2", "e0"}));
    // "note" matches all four entries. The date of "e2" leaves "e1" and "e0", and the limit of 1
    // keeps the newer.
    EXPECT_EQ(ids(HistoryQuery::page(entries, entries[2].createdAt, 1, std::string("note"))),
        (std::vector<std::string> {"e1"}));
}

TEST(HistoryQuery, PagingAfterACursorSkipsNoEntrySharingTheLastDate)
{
    const TimePoint t0 = historyEpoch();
    std::vector<HistoryEntry> entries {historyEntry("new", t0 + std::chrono::hours(1)), historyEntry("c", t0),
        historyEntry("b", t0), historyEntry("a", t0), historyEntry("old", t0 - std::chrono::hours(1))};
    // These pointers lead into `entries`, which must not grow or shrink while they are in use.
    std::vector<const HistoryEntry*> all;
    for (const HistoryEntry& entry : entries)
        all.push_back(&entry);

    std::vector<std::string> walked;
    std::optional<HistoryCursor> cursor;
    // Pages of two come out as new and c, b and a, then old; the fourth pass finds nothing and
    // stops. The bound of five keeps a cursor that fails to advance from looping forever.
    for (int page = 0; page < 5; ++page) {
        const auto entriesOfPage = HistoryQuery::pageAfter(all, cursor, 2);
        if (entriesOfPage.empty())
            break;
        for (const HistoryEntry& entry : entriesOfPage)
            walked.push_back(entry.id);
        // The first page ends at "c", inside the group at `t0`. A cursor of the date alone would
        // have to skip "b" and "a" or show "c" again; the id tells where in the group to go on.
        cursor = HistoryCursor {entriesOfPage.back().createdAt, entriesOfPage.back().id};
    }
    EXPECT_EQ(walked, (std::vector<std::string> {"new", "c", "b", "a", "old"}));
    EXPECT_TRUE(HistoryQuery::pageAfter(all, std::nullopt, 0).empty());
}

} // namespace
} // namespace zorvi
