#include "History/HistoryIndex.h"
#include "History/HistoryQuery.h"
#include "History/PackedHistoryEntry.h"
#include "TestSupport/HistoryEntries.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <utility>

namespace zorvi {
namespace {

using fixtures::historyEntry;
using fixtures::historyEpoch;

std::vector<std::string> idsOf(const std::vector<HistoryEntry>& entries)
{
    std::vector<std::string> result;
    for (const auto& entry : entries)
        result.push_back(entry.id);
    return result;
}

HistoryEntry saying(std::string id, TimePoint createdAt, std::string text)
{
    HistoryEntry entry = historyEntry(std::move(id), createdAt);
    entry.final = std::move(text);
    return entry;
}

TEST(HistoryIndex, PagesAreSlicesInOrderWithTiesByIdDescending)
{
    const TimePoint t0 = historyEpoch();
    HistoryIndex index;
    for (const auto& [id, at] : std::vector<std::pair<std::string, TimePoint>> {
             {"a", t0}, {"old", t0 - std::chrono::hours(1)}, {"b", t0}, {"new", t0 + std::chrono::hours(1)}, {"B", t0}})
        index.put(HistoryIndex::Item(historyEntry(id, at)));

    EXPECT_EQ(
        idsOf(index.page(std::nullopt, 10, std::nullopt)), (std::vector<std::string> {"new", "b", "a", "B", "old"}));
    EXPECT_EQ(idsOf(index.page(t0 + std::chrono::hours(1), 2, std::nullopt)), (std::vector<std::string> {"b", "a"}));
    // Everything at the date itself is left out, whatever its id.
    EXPECT_EQ(idsOf(index.page(t0, 10, std::nullopt)), (std::vector<std::string> {"old"}));
    EXPECT_TRUE(index.page(std::nullopt, 0, std::nullopt).empty());
    EXPECT_TRUE(index.page(std::nullopt, -1, std::nullopt).empty());

    // Walking by cursor in pages of two meets every entry once, ties included.
    std::vector<std::string> walked;
    std::optional<HistoryCursor> cursor;
    for (auto page = index.pageAfter(cursor, 2); !page.empty(); page = index.pageAfter(cursor, 2)) {
        for (const auto& entry : page)
            walked.push_back(entry.id);
        cursor = HistoryCursor {page.back().createdAt, page.back().id};
    }
    EXPECT_EQ(walked, (std::vector<std::string> {"new", "b", "a", "B", "old"}));
    EXPECT_EQ(idsOf(index.createdBefore(t0)), (std::vector<std::string> {"old"}));
}

TEST(HistoryIndex, SearchFollowsEntriesAsTheyAreAddedReplacedAndRemoved)
{
    const TimePoint t0 = historyEpoch();
    HistoryIndex index;
    const std::optional<std::string> budget = std::string("BUDGET");
    index.put(HistoryIndex::Item(saying("e1", t0, "the budget draft")));
    index.put(HistoryIndex::Item(saying("e2", t0 + std::chrono::minutes(1), "lunch at noon")));
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, budget)), std::vector<std::string> {"e1"});

    // A replaced entry is searched by its new text and sits at its new date.
    index.put(HistoryIndex::Item(saying("e2", t0 - std::chrono::minutes(1), "budget for lunch")));
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, budget)), (std::vector<std::string> {"e1", "e2"}));
    index.put(HistoryIndex::Item(saying("e1", t0, "the plan")));
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, budget)), std::vector<std::string> {"e2"});
    EXPECT_EQ(index.size(), 2u);

    index.erase("e2");
    index.erase("unknown");
    EXPECT_TRUE(index.page(std::nullopt, 10, budget).empty());
    EXPECT_FALSE(index.find("e2"));
    ASSERT_TRUE(index.find("e1"));
    EXPECT_EQ(index.find("e1")->final, "the plan");

    // The transform and the application are searched too, case and composition ignored.
    HistoryEntry transformed = saying("e3", t0, "plain");
    transformed.transformOutput = "Caf\xC3\xA9 Central";
    transformed.appName = "org.mozilla.Thunderbird";
    index.put(HistoryIndex::Item(transformed));
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::string("CAFE\xCC\x81"))), std::vector<std::string> {"e3"});
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::string("thunderbird"))), std::vector<std::string> {"e3"});
}

TEST(HistoryIndex, OfManyAddedTogetherTheLastOfAnIdCounts)
{
    const TimePoint t0 = historyEpoch();
    std::vector<std::unique_ptr<HistoryIndex::Item>> items;
    items.push_back(std::make_unique<HistoryIndex::Item>(saying("x", t0, "first")));
    items.push_back(std::make_unique<HistoryIndex::Item>(saying("y", t0 + std::chrono::minutes(1), "other")));
    items.push_back(std::make_unique<HistoryIndex::Item>(saying("x", t0 + std::chrono::minutes(2), "second")));
    HistoryIndex index;
    index.putAll(std::move(items));
    EXPECT_EQ(index.size(), 2u);
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::nullopt)), (std::vector<std::string> {"x", "y"}));
    EXPECT_EQ(index.find("x")->final, "second");
    EXPECT_TRUE(index.page(std::nullopt, 10, std::string("first")).empty());

    // Added to an index that already holds entries, they replace those too.
    std::vector<std::unique_ptr<HistoryIndex::Item>> more;
    more.push_back(std::make_unique<HistoryIndex::Item>(saying("y", t0 - std::chrono::minutes(1), "moved")));
    index.putAll(std::move(more));
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::nullopt)), (std::vector<std::string> {"x", "y"}));
    EXPECT_EQ(idsOf(index.createdBefore(t0)), std::vector<std::string> {"y"});
    index.clear();
    EXPECT_EQ(index.size(), 0u);
    EXPECT_TRUE(index.page(std::nullopt, 10, std::nullopt).empty());
}

TEST(HistoryIndex, PackedEntriesReadAsTheEntriesThemselves)
{
    const TimePoint t0 = historyEpoch();
    HistoryEntry budget = saying("a-budget", t0, "the budget draft");
    budget.audioFile = "a-budget.m4a";
    const HistoryEntry lunch = saying("b-lunch", t0 + std::chrono::minutes(1), "lunch at noon");
    // Both in one text, as the entries read together are kept.
    auto packed = std::make_unique<std::string>();
    PackedHistoryEntry::append(budget, *packed);
    const std::size_t split = packed->size();
    PackedHistoryEntry::append(lunch, *packed);
    const std::string_view all(*packed);
    std::vector<std::unique_ptr<HistoryIndex::Item>> items;
    items.push_back(std::make_unique<HistoryIndex::Item>(all.substr(0, split)));
    items.push_back(std::make_unique<HistoryIndex::Item>(all.substr(split)));
    std::vector<std::unique_ptr<std::string>> packedForms;
    packedForms.push_back(std::move(packed));
    HistoryIndex index;
    index.putAll(std::move(items), std::move(packedForms));

    EXPECT_EQ(index.page(std::nullopt, 10, std::nullopt), (std::vector<HistoryEntry> {lunch, budget}));
    EXPECT_EQ(index.page(std::nullopt, 10, std::string("BUDGET")), std::vector<HistoryEntry> {budget});
    EXPECT_EQ(index.find("a-budget"), budget);
    EXPECT_EQ(index.createdBefore(t0 + std::chrono::minutes(1)), std::vector<HistoryEntry> {budget});
    // A packed entry replaced by a new one reads as the new one; the other stays readable.
    index.put(HistoryIndex::Item(saying("a-budget", t0, "the plan")));
    EXPECT_EQ(index.find("a-budget")->final, "the plan");
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::string("lunch"))), std::vector<std::string> {"b-lunch"});
    index.erase("b-lunch");
    EXPECT_EQ(idsOf(index.page(std::nullopt, 10, std::nullopt)), std::vector<std::string> {"a-budget"});
}

// Random additions, replacements and removals over few dates, so that ties are
// common: every page must be what paging the same entries from scratch gives.
TEST(HistoryIndex, AgreesWithPagingFromScratchThroughRandomChanges)
{
    std::mt19937 random(56);
    const std::vector<std::string> texts {"the budget", "Budget review", "lunch", "caf\xC3\xA9 at noon",
        "cafe\xCC\x81 later", "\xD8\xAA\xD9\x82\xD8\xB1\xD9\x8A\xD8\xB1"};
    const std::vector<std::optional<std::string>> searches {std::nullopt, std::string("budget"),
        std::string("caf\xC3\xA9"), std::string(" "), std::string("\xD8\xAA\xD9\x82"), std::string("nothing")};
    const auto pick = [&](std::size_t size) { return static_cast<std::size_t>(random() % size); };
    const auto dateOf = [&](std::size_t slot) { return historyEpoch() + std::chrono::minutes(slot); };

    HistoryIndex index;
    std::map<std::string, HistoryEntry> reference;
    for (int round = 0; round < 40; ++round) {
        std::vector<std::unique_ptr<HistoryIndex::Item>> batch;
        for (int change = 0; change < 25; ++change) {
            const std::string id = "e" + std::to_string(pick(60));
            if (pick(4) == 0) {
                // What was gathered so far goes first, as it came first.
                index.putAll(std::exchange(batch, {}));
                index.erase(id);
                reference.erase(id);
                continue;
            }
            HistoryEntry entry = saying(id, dateOf(pick(6)), texts[pick(texts.size())]);
            reference.insert_or_assign(id, entry);
            if (round % 3 == 0)
                batch.push_back(std::make_unique<HistoryIndex::Item>(std::move(entry)));
            else
                index.put(HistoryIndex::Item(std::move(entry)));
        }
        index.putAll(std::move(batch));

        std::vector<const HistoryEntry*> all;
        for (const auto& [id, entry] : reference)
            all.push_back(&entry);
        ASSERT_EQ(index.size(), reference.size());
        for (const auto& search : searches) {
            for (const std::optional<TimePoint> before : {std::optional<TimePoint> {}, std::optional(dateOf(3))}) {
                for (const int limit : {1, 7, 100})
                    ASSERT_EQ(index.page(before, limit, search), HistoryQuery::page(all, before, limit, search))
                        << round << " " << search.value_or("none") << " " << limit;
            }
        }
        if (!reference.empty()) {
            const HistoryEntry& middle
                = std::next(reference.begin(), static_cast<long>(pick(reference.size())))->second;
            const HistoryCursor cursor {middle.createdAt, middle.id};
            ASSERT_EQ(index.pageAfter(cursor, 9), HistoryQuery::pageAfter(all, cursor, 9)) << round;
        }
    }
}

} // namespace
} // namespace zorvi
