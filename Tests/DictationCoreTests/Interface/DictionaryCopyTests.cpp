/*
 * Compares the English and Arabic texts that DictionaryCopy builds for use counts, import
 * previews, toasts, full lists and the import footer with wording written out by hand. The
 * comparison is exact, so the invisible direction marks around numbers and file names in Arabic
 * count as part of the text; copyIsolated writes them into the expected strings. Three tests walk
 * a table of cases and the footer test makes its calls one by one. The tests share no state, so
 * they can run in any order.
 */
#include "Interface/DictionaryCopy.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

std::string copyIsolated(std::string_view text)
{
    // U+2068 opens an isolate whose direction comes from its own content, and U+2069 closes it.
    // Neither mark is visible, so two strings that look alike in a failure may differ just by
    // these.
    return "\u2068" + std::string(text) + "\u2069";
}

TEST(DictionaryCopy, UsesCountInBothLanguages)
{
    struct Case {
        std::int64_t count;
        std::string english;
        std::string arabic;
    };
    // One and two have Arabic wordings of their own without a digit. Above that the expected noun
    // follows the last two digits: 3, 10 and 103 (ending in 03) take one form, while 11, 100 (00)
    // and 102 (02) take the other. So 102 does not reuse the wording for 2. The 1,000 row also
    // pins the grouping comma, which stays inside the isolate.
    const std::vector<Case> cases {
        {1, "1 use", "مرة واحدة"},
        {2, "2 uses", "مرتين"},
        {3, "3 uses", copyIsolated("3") + " مرات"},
        {10, "10 uses", copyIsolated("10") + " مرات"},
        {103, "103 uses", copyIsolated("103") + " مرات"},
        {11, "11 uses", copyIsolated("11") + " مرة"},
        {100, "100 uses", copyIsolated("100") + " مرة"},
        {102, "102 uses", copyIsolated("102") + " مرة"},
        {1000, "1,000 uses", copyIsolated("1,000") + " مرة"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DictionaryCopy::uses(test.count, Lang::en), test.english);
        EXPECT_EQ(DictionaryCopy::uses(test.count, Lang::ar), test.arabic) << test.count;
    }
}

TEST(DictionaryCopy, PreviewCountsAndToasts)
{
    struct Case {
        std::string english;
        std::string arabic;
        std::string expectedEnglish;
        std::string expectedArabic;
    };
    // The calls run while this table is built, before the first comparison. English switches
    // between "item" and "items", but the Arabic import texts end at the number and so need no
    // plural form. A file name is isolated in Arabic and stands bare in English.
    const std::vector<Case> cases {
        {DictionaryCopy::importItems(1, Lang::en), DictionaryCopy::importItems(1, Lang::ar), "Import 1 item",
            "استورد " + copyIsolated("1")},
        {DictionaryCopy::importItems(1200, Lang::en), DictionaryCopy::importItems(1200, Lang::ar), "Import 1,200 items",
            "استورد " + copyIsolated("1,200")},
        {DictionaryCopy::newCount(0, Lang::en), DictionaryCopy::newCount(0, Lang::ar), "0 new",
            copyIsolated("0") + " جديدة"},
        {DictionaryCopy::existingCount(2, Lang::en), DictionaryCopy::existingCount(2, Lang::ar), "2 already there",
            copyIsolated("2") + " موجودة مسبقًا"},
        {DictionaryCopy::invalidCount(5, Lang::en), DictionaryCopy::invalidCount(5, Lang::ar), "5 can't be read",
            copyIsolated("5") + " غير مقروءة"},
        {DictionaryCopy::imported(1, Lang::en), DictionaryCopy::imported(1, Lang::ar), "Imported 1 item",
            "تم استيراد " + copyIsolated("1")},
        {DictionaryCopy::imported(3, Lang::en), DictionaryCopy::imported(3, Lang::ar), "Imported 3 items",
            "تم استيراد " + copyIsolated("3")},
        {DictionaryCopy::fileLine("words.csv", 1, Lang::en), DictionaryCopy::fileLine("words.csv", 1, Lang::ar),
            "words.csv · 1 row", copyIsolated("words.csv") + " · " + copyIsolated("1") + " سطر"},
        {DictionaryCopy::fileLine("w.csv", 2, Lang::en), DictionaryCopy::fileLine("w.csv", 2, Lang::ar),
            "w.csv · 2 rows", copyIsolated("w.csv") + " · " + copyIsolated("2") + " سطر"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(test.english, test.expectedEnglish);
        EXPECT_EQ(test.arabic, test.expectedArabic);
    }
}

TEST(DictionaryCopy, WontFitNamesTheFullList)
{
    using Full = std::set<ImportTarget>;
    struct Case {
        Full full;
        std::string english;
        std::string arabic;
    };
    // One list is named even when two are full: snippets win over the dictionary, and the
    // dictionary wins over replacements, which the text calls corrections. An empty set still
    // gives a sentence, with the dictionary as the fallback.
    const std::vector<Case> cases {
        {{ImportTarget::dictionary, ImportTarget::snippets}, "4 won't fit (snippets full)",
            copyIsolated("4") + " لن تتسع (الاختصارات ممتلئة)"},
        {{ImportTarget::dictionary, ImportTarget::replacements}, "4 won't fit (dictionary full)",
            copyIsolated("4") + " لن تتسع (القاموس ممتلئ)"},
        {{ImportTarget::replacements}, "4 won't fit (corrections full)",
            copyIsolated("4") + " لن تتسع (التصحيحات ممتلئة)"},
        {{ImportTarget::dictionary}, "4 won't fit (dictionary full)", copyIsolated("4") + " لن تتسع (القاموس ممتلئ)"},
        {{}, "4 won't fit (dictionary full)", copyIsolated("4") + " لن تتسع (القاموس ممتلئ)"},
    };
    for (const Case& test : cases) {
        EXPECT_EQ(DictionaryCopy::wontFit(4, test.full, Lang::en), test.english);
        EXPECT_EQ(DictionaryCopy::wontFit(4, test.full, Lang::ar), test.arabic);
    }
}

TEST(DictionaryCopy, TheFooterCountsTheShownRowsAndHintsAtTheFileFormat)
{
    const std::string wordsHint = "One word per row, or two columns for a correction.";
    const std::string wordsHintAr = "كلمة في كل سطر، أو عمودان للتصحيح.";
    const std::string snippetsHint = "A .json list with a name and a text for each snippet.";
    const std::string snippetsHintAr = "ملف json يحتوي على اسم ونص لكل اختصار.";
    // Equal numbers give the "All" sentence, and fewer shown than the total gives "Showing the
    // first". In English the noun follows the total: 1 of 1 is "row", yet 1 of 2 is "rows". The
    // import kind picks the hint that follows.
    EXPECT_EQ(DictionaryCopy::footer(8, 8, ImportKind::dictionary, Lang::en), "All 8 rows. " + wordsHint);
    EXPECT_EQ(DictionaryCopy::footer(8, 8, ImportKind::dictionary, Lang::ar),
        "كل السطور: " + copyIsolated("8") + ". " + wordsHintAr);
    EXPECT_EQ(DictionaryCopy::footer(1, 1, ImportKind::dictionary, Lang::en), "All 1 row. " + wordsHint);
    EXPECT_EQ(DictionaryCopy::footer(1, 1, ImportKind::dictionary, Lang::ar),
        "كل السطور: " + copyIsolated("1") + ". " + wordsHintAr);
    EXPECT_EQ(
        DictionaryCopy::footer(8, 9, ImportKind::snippets, Lang::en), "Showing the first 8 of 9 rows. " + snippetsHint);
    EXPECT_EQ(DictionaryCopy::footer(8, 9, ImportKind::snippets, Lang::ar),
        "هذه أول " + copyIsolated("8") + " من " + copyIsolated("9") + " سطر. " + snippetsHintAr);
    EXPECT_EQ(
        DictionaryCopy::footer(1, 2, ImportKind::dictionary, Lang::en), "Showing the first 1 of 2 rows. " + wordsHint);
}

} // namespace
} // namespace zorvi
