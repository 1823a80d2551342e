/*
 * Checks how dictionary words and corrections become one filtered, searched and sorted list of
 * rows. DictionaryList::rows builds such a list in a single call, while DictionaryList::Index is
 * made for one filter and order and then answers a series of searches into a Rows buffer that is
 * used again and again. The tests hold these two ways against each other and against a plain
 * stable sort over whole keys, so a shortcut in narrowing or sorting must not change any result.
 */
#include "Profile/DictionaryList.h"
#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace zorvi::test {
namespace {

// Left at their defaults, the count and date tie between records, and the order then falls to the
// id or the text.
DictionaryEntry word(std::string id, std::string term, std::int64_t hits = 0, std::string createdAt = "")
{
    DictionaryEntry entry;
    entry.id = std::move(id);
    entry.term = std::move(term);
    entry.hits = hits;
    entry.createdAt = std::move(createdAt);
    return entry;
}

// The row made from this carries to as its text, so A–Z order goes by the right side of the
// correction.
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

// Keeps the list order, so comparing ids checks both which rows are present and how they are
// sorted.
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
    // The two true flags follow from starred and from a source of "learned"; the one between them
    // is for imported records.
    EXPECT_EQ(rows[0],
        (DictionaryRow {DictionaryRow::Kind::word, "w-1", "Zorvi", std::nullopt, true, false, true, 3,
            "2026-10-01T09:00:00.000Z"}));
    EXPECT_EQ(
        rows[1], (DictionaryRow {DictionaryRow::Kind::correction, "r-1", "the", "teh", false, true, false, 0, ""}));
}

TEST(DictionaryListTests, filtersKeepTheirRowsAndLearnedShowsNone)
{
    DictionaryEntry starred = word("w-1", "a");
    starred.starred = true;
    Replacement imported = fix("r-1", "b", "c");
    imported.imported = true;
    // This word is learned yet still appears under the all filter; only the learned filter itself
    // comes back empty.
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
    // No record has a date, so the newest order falls back to the id and r-1 leads. It matches
    // through "café au lait", because "kafe" does not contain the search.
    EXPECT_EQ(ids(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, "cafe")),
        (std::vector<std::string> {"r-1", "w-1", "w-2"}))
        << "a correction matching only on its right side is shown";
    EXPECT_TRUE(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, "w-3").empty())
        << "ids are not searched";

    EXPECT_TRUE(DictionaryList::matches("anything", ""));
    EXPECT_FALSE(DictionaryList::matches("twowords", " ")) << "the search is not trimmed";
    EXPECT_TRUE(DictionaryList::matches("two words", " "));
    // Case and marks are dropped before comparing, so "Ärger" contains "arg" from its first letter
    // on.
    EXPECT_TRUE(DictionaryList::matches("Ärger", "arg"));
    EXPECT_FALSE(DictionaryList::matches("tea", "teas"));
}

TEST(DictionaryListTests, oneIndexAnswersEachSearchInTurnAsTheRecordsSay)
{
    // The last term carries a combining mark, U+064F, after its first letter. The matching search
    // further down leaves it out, so finding w-5 depends on marks being ignored in this script
    // too.
    const std::vector<DictionaryEntry> words {word("w-1", "Café", 3, "2026-01-02"), word("w-2", "CAFE", 1),
        word("w-3", "tea", 9, "2026-01-05"), word("w-4", "Ärger"), word("w-5", "\u0645\u064F\u0635\u0637\u0644\u062D")};
    std::vector<Replacement> fixes {fix("r-1", "kafe", "café au lait", 2), fix("r-2", "teh", "the", 0, "2026-01-04")};
    fixes[1].starred = true;
    // Typed letter by letter, rubbed out, and typed again: each answer is read into the rows of the last.
    const std::vector<std::string> searches {
        "", "c", "ca", "caf", "cafe au", "", "t", "te", "teh", "x", "arg", "\u0645\u0635\u0637", "", "e"};
    for (const DictionaryFilter filter : {DictionaryFilter::all, DictionaryFilter::starred}) {
        for (const DictionarySort sort : {DictionarySort::mostUsed, DictionarySort::newest, DictionarySort::az}) {
            // One index serves all 14 searches, and two filters times three orders make six such
            // runs.
            const DictionaryList::Index index(words, fixes, filter, sort);
            // An empty search matches every record, so this is the complete filtered order from
            // which the expected rows are picked.
            const std::vector<std::string> unsearched = ids(DictionaryList::rows(words, fixes, filter, sort, ""));
            DictionaryList::Rows written;
            for (const std::string& search : searches) {
                SCOPED_TRACE(search);
                index.rows(search, written);
                const std::vector<DictionaryRow> rows = written.all();
                // The rows of the whole list whose texts match, in its order.
                std::vector<std::string> expected;
                for (const std::string& id : unsearched) {
                    // Looking a record up by id alone works only while ids are unique across both
                    // lists, as the w- and r- prefixes make them here.
                    const auto word = std::find_if(
                        words.begin(), words.end(), [&](const DictionaryEntry& entry) { return entry.id == id; });
                    const auto fixed = std::find_if(
                        fixes.begin(), fixes.end(), [&](const Replacement& entry) { return entry.id == id; });
                    // The || binds tighter than the ?:, so the two sides of a correction are tried
                    // only when the id belongs to no word. In that case fixed points at a record,
                    // because each id came from one of the two lists.
                    if (word != words.end() ? DictionaryList::matches(word->term, search)
                                            : DictionaryList::matches(fixed->from, search)
                                || DictionaryList::matches(fixed->to, search))
                        expected.push_back(id);
                }
                EXPECT_EQ(ids(rows), expected);
                EXPECT_EQ(ids(DictionaryList::rows(words, fixes, filter, sort, search)), expected)
                    << "a search made once sorts only its matches, in the same order";
                // Equal ids do not prove the other fields, so each row is also compared in full
                // with one built straight from its record. This would reveal a buffer slot that
                // kept a field from an earlier answer.
                for (const DictionaryRow& row : rows) {
                    const auto word = std::find_if(
                        words.begin(), words.end(), [&](const DictionaryEntry& entry) { return entry.id == row.id; });
                    const auto fixed = std::find_if(
                        fixes.begin(), fixes.end(), [&](const Replacement& entry) { return entry.id == row.id; });
                    EXPECT_EQ(
                        row, word != words.end() ? DictionaryRow::word(*word) : DictionaryRow::correction(*fixed));
                }
            }
        }
    }
}

TEST(DictionaryListTests, anIndexMadeAgainAnswersAsANewOneForOtherRecordsFilterAndOrder)
{
    std::vector<DictionaryEntry> many {word("w-1", "Café", 3, "2026-01-02"), word("w-2", "cafe crème", 1),
        word("w-3", "tea", 9, "2026-01-05"), word("w-4", "Ärger"), word("w-5", "caffè", 2)};
    many[1].starred = true;
    std::vector<Replacement> fixes {fix("r-1", "kafe", "café au lait", 2), fix("r-2", "teh", "the", 0, "2026-01-04")};
    fixes[0].imported = true;
    const std::vector<DictionaryEntry> few {word("w-9", "Cafeteria", 1), word("w-8", "cab", 4)};
    // Each made after a search was written into the same rows: the next
    // search contains it, and must not only drop rows of records gone.
    struct Made {
        // Held by reference, so many and few must outlive turns. The corrections are held by value
        // because one turn passes an empty list written in place, to which a reference would be
        // left dangling.
        const std::vector<DictionaryEntry>& words;
        std::vector<Replacement> fixes;
        DictionaryFilter filter;
        DictionarySort sort;
    };
    const std::vector<Made> turns {
        {many, fixes, DictionaryFilter::all, DictionarySort::az},
        {few, {}, DictionaryFilter::all, DictionarySort::mostUsed},
        {many, fixes, DictionaryFilter::starred, DictionarySort::newest},
        {many, fixes, DictionaryFilter::imported, DictionarySort::mostUsed},
        {many, fixes, DictionaryFilter::learned, DictionarySort::az},
        {many, fixes, DictionaryFilter::all, DictionarySort::newest},
    };
    // A named list lives as long as the index does, which a temporary in the constructor call
    // would not.
    const std::vector<Replacement> none;
    DictionaryList::Index index(few, none, DictionaryFilter::all, DictionarySort::az);
    DictionaryList::Rows rows;
    index.rows("ca", rows);
    for (const Made& made : turns) {
        index.make(made.words, made.fixes, made.filter, made.sort);
        // On the first turn the buffer holds w-9 and w-8, found by "ca" in few. Although "caf"
        // extends that search, its answer over many is w-1, w-2, w-5 and r-1, none of which is in
        // the buffer. Narrowing the old rows would therefore lose them all.
        for (const std::string search : {"caf", "", "e"}) {
            SCOPED_TRACE(search);
            index.rows(search, rows);
            EXPECT_EQ(rows.all(), DictionaryList::rows(made.words, made.fixes, made.filter, made.sort, search));
        }
        // Leaves the answer to "ca" in the buffer, so that the next turn again begins with a
        // search that extends it over changed records.
        index.rows("ca", rows);
    }
}

TEST(DictionaryListTests, mostUsedThenNewestThenIdDecideTheOrder)
{
    const std::vector<DictionaryEntry> words {
        word("w-b", "b", 2, "2026-10-01T09:00:00.000Z"),
        word("w-a", "a", 2, "2026-10-01T09:00:00.000Z"),
        word("w-late", "c", 2, "2026-10-02T09:00:00.000Z"),
        word("w-top", "d", 9, "2020-01-01T00:00:00.000Z"),
    };
    // w-top leads with 9 uses. The other three have 2 each, so the later date puts w-late next,
    // and w-a and w-b, alike in date as well, go by id.
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::mostUsed, "")),
        (std::vector<std::string> {"w-top", "w-late", "w-a", "w-b"}));
    // Uses play no part in this order, so w-top drops to the end with its date in 2020.
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::newest, "")),
        (std::vector<std::string> {"w-late", "w-a", "w-b", "w-top"}));

    // Newest means the greatest text, and "soon" is greater than "later", so w-1 comes first
    // without either being read as a date.
    const std::vector<DictionaryEntry> undated {word("w-1", "x", 0, "soon"), word("w-2", "y", 0, "later")};
    EXPECT_EQ(ids(DictionaryList::rows(undated, {}, DictionaryFilter::all, DictionarySort::newest, "")),
        (std::vector<std::string> {"w-1", "w-2"}))
        << "texts that are not dates still sort as text";
}

TEST(DictionaryListTests, alphabeticalOrderIgnoresCaseButNotAccents)
{
    // Folded, "Äpfel" begins with ä, whose first UTF-8 byte 0xC3 is above every ASCII letter. That
    // places w-4 after "Zebra" and not beside "apple".
    const std::vector<DictionaryEntry> words {
        word("w-3", "Zebra"), word("w-2", "apple"), word("w-1", "Apple"), word("w-4", "Äpfel"), word("w-5", "banana")};
    EXPECT_EQ(ids(DictionaryList::rows(words, {}, DictionaryFilter::all, DictionarySort::az, "")),
        (std::vector<std::string> {"w-1", "w-2", "w-5", "w-3", "w-4"}))
        << "apple and Apple are equal and go by id; an accented letter is not its plain one";
}

TEST(DictionaryListTests, wordsStayBeforeCorrectionsOnlyWhenEveryKeyIsEqual)
{
    // The three rows agree in use, date and text, so the id decides in each order. "a" is less
    // than "same", which puts that correction ahead of the word. The two rows called "same" tie on
    // everything, and only there does the word go before the correction.
    const std::vector<DictionaryEntry> words {word("same", "the", 1, "t")};
    const std::vector<Replacement> fixes {fix("same", "teh", "the", 1, "t"), fix("a", "x", "the", 1, "t")};
    for (const DictionarySort sort : allDictionarySorts) {
        const auto rows = DictionaryList::rows(words, fixes, DictionaryFilter::all, sort, "");
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0].id, "a");
        EXPECT_EQ(rows[1].kind, DictionaryRow::Kind::word);
        EXPECT_EQ(rows[2].kind, DictionaryRow::Kind::correction);
    }
}

// The rows by use, by date and A–Z, each sorted the plain way: whole texts compared.
std::array<std::vector<DictionaryRow>, 3> plainOrders(
    const std::vector<DictionaryEntry>& words, const std::vector<Replacement>& fixes)
{
    // Words go in first because stable_sort keeps this order for rows that tie on every key, and
    // the list under test promises the same.
    std::vector<DictionaryRow> all;
    for (const DictionaryEntry& entry : words)
        all.push_back(DictionaryRow::word(entry));
    for (const Replacement& replacement : fixes)
        all.push_back(DictionaryRow::correction(replacement));
    // Later dates come first and equal dates go by ascending id. It serves both as the date order
    // and as the tie-break between equal use counts.
    const auto newer = [](const DictionaryRow& left, const DictionaryRow& right) {
        if (left.createdAt != right.createdAt)
            return left.createdAt > right.createdAt;
        return left.id < right.id;
    };
    std::vector<DictionaryRow> byUse = all;
    std::stable_sort(byUse.begin(), byUse.end(), [&](const DictionaryRow& left, const DictionaryRow& right) {
        return left.hits != right.hits ? left.hits > right.hits : newer(left, right);
    });
    std::vector<DictionaryRow> byDate = all;
    std::stable_sort(byDate.begin(), byDate.end(), newer);
    std::vector<DictionaryRow> byText = all;
    std::stable_sort(byText.begin(), byText.end(), [](const DictionaryRow& left, const DictionaryRow& right) {
        // Only case is folded, not accents. std::string compares bytes as unsigned values, so
        // bytes above 0x7F sort after ASCII whether or not char is signed.
        const std::string leftText = Unicode::caseFold(left.text);
        const std::string rightText = Unicode::caseFold(right.text);
        return leftText != rightText ? leftText < rightText : left.id < right.id;
    });
    // Callers unpack the array by position, so use, date and text must stay in this order.
    return {byUse, byDate, byText};
}

// Random words and corrections whose dates, ids and texts share long
// beginnings, differ only in length, or hold bytes above ASCII, with many
// equal counts: each order must be the plain one of comparing the texts whole.
TEST(DictionaryListTests, everyOrderIsThatOfTheWholeTextsWhateverTheyShare)
{
    // The fixed seed repeats the same records on each run of one build. The compiler chooses the
    // order in which function arguments draw their numbers, so another build may get different
    // records.
    std::mt19937 random(56);
    // Several dates are beginnings of others, as "2026" is of "2026-10-01T09:00". The longer text
    // is the greater one, so it comes first in the newest order, and the empty date comes last.
    const std::vector<std::string> dates {"2026-10-01T09:00:00.000Z", "2026-10-01T09:00:00.001Z",
        "2026-10-01T09:00:00Z", "2026-10-01T09:00", "2026-10-01T09:00:00.000Z\xC3\xA9", "", "2026"};
    // Ids are compared as they stand, without folding, so "w" and "W" are different stems.
    const std::vector<std::string> stems {"w", "entry-00000000", "entry-00000000-long", "\xC3\xA9", "W"};
    const std::vector<std::string> texts {"Apple", "apple", "\xC3\x84pfel", "banana", "Caf\xC3\xA9 au lait long text"};
    const auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
    std::vector<DictionaryEntry> words;
    std::vector<Replacement> fixes;
    for (int index = 0; index < 300; ++index) {
        // Five stems with 41 possible endings, none or 0 to 39, allow at most 205 ids for 300
        // records, so some must repeat. Where the other keys agree as well, only the input order
        // can decide.
        const std::string id = pick(stems) + (random() % 3 == 0 ? "" : std::to_string(random() % 40));
        const auto hits = static_cast<std::int64_t>(random() % 3);
        // Every third record is a correction, which gives 100 corrections and 200 words.
        if (index % 3 == 0)
            fixes.push_back(fix(id, "x", pick(texts), hits, pick(dates)));
        else
            words.push_back(word(id, pick(texts), hits, pick(dates)));
    }

    const auto [byUse, byDate, byText] = plainOrders(words, fixes);
    EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::mostUsed, ""), byUse);
    EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, ""), byDate);
    EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::az, ""), byText);

    // An index made again in its own memory for each order, its rows written
    // over the last: nothing of those is left, the sorted order is the same.
    DictionaryList::Index index(words, fixes, DictionaryFilter::all, DictionarySort::az);
    DictionaryList::Rows rows;
    index.rows("", rows);
    EXPECT_EQ(rows.all(), byText);
    index.make(words, fixes, DictionaryFilter::all, DictionarySort::newest);
    index.rows("", rows);
    EXPECT_EQ(rows.all(), byDate);
    // Fewer rows than before, then more again: none left over, none missing.
    const auto searched = DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::az, "banana");
    // These two guards keep the next step meaningful: an answer that was empty or held every row
    // would not show the buffer shrinking to a part and growing back.
    ASSERT_FALSE(searched.empty());
    ASSERT_LT(searched.size(), byDate.size());
    index.make(words, fixes, DictionaryFilter::all, DictionarySort::az);
    index.rows("banana", rows);
    EXPECT_EQ(rows.all(), searched);
    index.make(words, fixes, DictionaryFilter::all, DictionarySort::mostUsed);
    index.rows("", rows);
    EXPECT_EQ(rows.all(), byUse);
    // The learned filter gives no rows, so the 300 rows in the buffer must all go.
    index.make(words, fixes, DictionaryFilter::learned, DictionarySort::newest);
    index.rows("", rows);
    EXPECT_TRUE(rows.empty());
}

// The order is worked out on the first bytes of each key where it can: texts
// that all share a long beginning, fit whole or not, hold zero bytes, and use
// counts from the lowest to the highest must still come out as whole texts
// and counts order them.
TEST(DictionaryListTests, sharedBeginningsZeroBytesAndExtremeCountsOrderAsWholeKeys)
{
    using namespace std::string_literals;
    struct Pool {
        const char* what;
        std::vector<std::string> dates;
        std::vector<std::string> ids;
        // Counts sort from high to low, and the pools include the lowest int64. Negating that
        // value to get a descending key would overflow, so the order has to hold without it.
        std::vector<std::int64_t> hits;
    };
    // The s suffix takes the length from the literal, so "2026\0a"s keeps all 6 characters. Read
    // as a plain C string it would end at the zero and be equal to "2026".
    const std::vector<Pool> pools {
        {"dates and ids that fit whole after what they share",
            {"2026-03-10T10:00:00Z", "2026-03-11T10:00:00Z", "2026-03-10T10:00:01Z", "2026-03-1"},
            {"w-1", "w-12", "r-2", "w-"}, {0, 1, 16}},
        {"every key alike but for its id", {"2026-03-10T10:00:00Z"}, {"a", "b", "ab", "ba"}, {3}},
        {"zero bytes inside dates and ids", {"2026\0b"s, "2026\0a"s, "2026"s, "2026\0"s, "2026a"s},
            {"x\0y"s, "x"s, "x\0"s, "xy"s}, {0, 1}},
        {"dates past the first bytes, alike there",
            {"2026-10-01T09:00:00.000Z and a note that runs on", "2026-10-01T09:00:00.000Z and a note that runs off",
                "2026-10-01T09:00:00.000Z and a note", "2026-10-01T09:00:00.000Z"},
            {"0e1c2d3f-1b2c-4d5e-8f90-000000000001", "0e1c2d3f-1b2c-4d5e-8f90-000000000002"}, {0, 7}},
        {"the lowest and highest counts", {"2026-01-01", "2025-12-31"}, {"a", "b"},
            {std::numeric_limits<std::int64_t>::min(), -1, 0, 1, std::numeric_limits<std::int64_t>::max()}},
    };
    std::mt19937 random(5600);
    for (const Pool& pool : pools) {
        // Generic because the pools hold counts as well as texts.
        const auto pick = [&](const auto& from) { return from[random() % from.size()]; };
        std::vector<DictionaryEntry> words;
        std::vector<Replacement> fixes;
        for (int index = 0; index < 120; ++index) {
            // Every fourth record is a correction, 30 of the 120. A correction's text is drawn
            // from the ids and a word's from the dates, so the A–Z order meets the same shared
            // beginnings and zero bytes as the other keys do.
            if (index % 4 == 0)
                fixes.push_back(fix(pick(pool.ids), "x", pick(pool.ids), pick(pool.hits), pick(pool.dates)));
            else
                words.push_back(word(pick(pool.ids), pick(pool.dates), pick(pool.hits), pick(pool.dates)));
        }
        const auto [byUse, byDate, byText] = plainOrders(words, fixes);
        EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::mostUsed, ""), byUse)
            << pool.what;
        EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::newest, ""), byDate)
            << pool.what;
        EXPECT_EQ(DictionaryList::rows(words, fixes, DictionaryFilter::all, DictionarySort::az, ""), byText)
            << pool.what;
    }
}

} // namespace
} // namespace zorvi::test
