#include "Profile/DictionaryList.h"

#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

DictionaryEntry word(std::string id, std::string term, std::int64_t hits = 0, std::string createdAt = "")
{
    DictionaryEntry entry;
    entry.id = std::move(id);
    entry.term = std::move(term);
    entry.hits = hits;
    entry.createdAt = std::move(createdAt);
    return entry;
}

Replacement fix(std::string id, std::string from, std::string to, std::int64_t hits = 0, std::string createdAt = "")
{
    Replacement replacement;
    replacement.id = std::move(id);
    replacement.from = std::move(from);
    replacement.to = std::move(to);
    replacement.hits = hits;
    replacement.createdAt = std::move(createdAt);
    return replacement;
}

std::vector<std::string> ids(const std::vector<DictionaryRow>& rows)
{
    std::vector<std::string> list;
    for (const DictionaryRow& row : rows)
        list.push_back(row.id);
    return list;
}

TEST(DictionaryListTests, rowsCarryTheirRecordsFields)
{
    DictionaryEntry learnedWord = word("w-1", "Zorvi", 3, "2026-10-01T09:00:00.000Z");
    learnedWord.source = "learned";
    learnedWord.starred = true;
    Replacement imported = fix("r-1", "teh", "the");
    imported.imported = true;
    imported.source = "import";

    const auto rows
        = DictionaryList::rows({learnedWord}, {imported}, DictionaryFilter::all, DictionarySort::mostUsed, "");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0],
        (DictionaryRow {learnedWord, "w-1", "Zorvi", std::nullopt, true, false, true, 3, "2026-10-01T09:00:00.000Z"}));
    EXPECT_EQ(rows[1], (DictionaryRow {imported, "r-1", "the", "teh", false, true, false, 0, ""}));
}

TEST(DictionaryListTests, filtersKeepTheirRowsAndLearnedShowsNone)
{
    DictionaryEntry starred = word("w-1", "a");
    starred.starred = true;
    Replacement imported = fix("r-1", "b", "c");
    imported.imported = true;
    DictionaryEntry learned = word("w-2", "d");
    learned.source = "learned";
    const std::vector<DictionaryEntry> words {starred, learned};
    const std::vector<Replacement> fixes {imported};

    EXPECT_EQ(ids(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::az, "")),
        (std::vector<std::string> {"w-1", "r-1", "w-2"}));
    EXPECT_EQ(ids(DictionaryList::rows(words, fixes, DictionaryFilter::starred, DictionarySort::az, "")),
        (std::vector<std::string> {"w-1"}));
    EXPECT_EQ(ids(DictionaryList::rows(words, fixes, DictionaryFilter::imported, DictionarySort::az, "")),
        (std::vector<std::string> {"r-1"}));
    EXPECT_TRUE(DictionaryList::rows(words, fixes, DictionaryFilter::learned, DictionarySort::az, "").empty())
        << "learned items have a list of their own";
}

TEST(DictionaryListTests, searchIgnoresCaseAndMarksAndLooksOnlyAtTheTexts)
{
    const std::vector<DictionaryEntry> words {word("w-1", "Café"), word("w-2", "CAFE"), word("w-3", "tea")};
    const std::vector<Replacement> fixes {fix("r-1", "kafe", "café au lait"), fix("r-2", "x", "y")};
    EXPECT_EQ(ids(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, "cafe")),
        (std::vector<std::string> {"r-1", "w-1", "w-2"}))
        << "a correction matching only on its right side is shown";
    EXPECT_TRUE(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, "w-3").empty())
        << "ids are not searched";

    EXPECT_TRUE(DictionaryList::matches("anything", ""));
    EXPECT_FALSE(DictionaryList::matches("twowords", " ")) << "the search is not trimmed";
    EXPECT_TRUE(DictionaryList::matches("two words", " "));
    EXPECT_TRUE(DictionaryList::matches("Ärger", "arg"));
    EXPECT_FALSE(DictionaryList::matches("tea", "teas"));
}

TEST(DictionaryListTests, mostUsedThenNewestThenIdDecideTheOrder)
{
    const std::vector<DictionaryEntry> words {
        word("w-b", "b", 2, "2026-10-01T09:00:00.000Z"),
        word("w-a", "a", 2, "2026-10-01T09:00:00.000Z"),
        word("w-late", "c", 2, "2026-10-02T09:00:00.000Z"),
        word("w-top", "d", 9, "2020-01-01T00:00:00.000Z"),
    };
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::mostUsed, "")),
        (std::vector<std::string> {"w-top", "w-late", "w-a", "w-b"}));
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::newest, "")),
        (std::vector<std::string> {"w-late", "w-a", "w-b", "w-top"}));

    const std::vector<DictionaryEntry> undated {word("w-1", "x", 0, "soon"), word("w-2", "y", 0, "later")};
    EXPECT_EQ(ids(DictionaryList::rows(undated, {}, DictionaryFilter::all, DictionarySort::newest, "")),
        (std::vector<std::string> {"w-1", "w-2"}))
        << "texts that are not dates still sort as text";
}

TEST(DictionaryListTests, alphabeticalOrderIgnoresCaseButNotAccents)
{
    const std::vector<DictionaryEntry> words {
        word("w-3", "Zebra"), word("w-2", "apple"), word("w-1", "Apple"), word("w-4", "Äpfel"), word("w-5", "banana")};
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::az, "")),
        (std::vector<std::string> {"w-1", "w-2", "w-5", "w-3", "w-4"}))
        << "apple and Apple are equal and go by id; an accented letter is not its plain one";
}

TEST(DictionaryListTests, wordsStayBeforeCorrectionsOnlyWhenEveryKeyIsEqual)
{
    const std::vector<DictionaryEntry> words {word("same", "the", 1, "t")};
    const std::vector<Replacement> fixes {fix("same", "teh", "the", 1, "t"), fix("a", "x", "the", 1, "t")};
    for (const DictionarySort sort : allDictionarySorts) {
        const auto rows = DictionaryList::rows(words, fixes, DictionaryFilter::all, sort, "");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].id, "a");
        EXPECT_TRUE(std::holds_alternative<DictionaryEntry>(rows[1].kind));
        EXPECT_TRUE(std::holds_alternative<Replacement>(rows[2].kind));
    }
}

} // namespace
} // namespace zorvi::test
