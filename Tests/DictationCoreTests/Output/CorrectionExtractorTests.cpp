/*
 * Checks how a user's later edits to inserted text are turned into pairs of old and new words.
 * Both texts are split into words with a raw and a normalised form, the inserted words are aligned
 * with the best matching stretch of the field, and small substitutions become pairs. The tests
 * take these stages in reverse: first the pairs and the presence check, then the words, then the
 * exact alignment with its tie-breaks. When a table case fails, the later tests help to tell which
 * stage changed.
 */
#include "Output/CorrectionExtractor.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

namespace CE = CorrectionExtractor;

// Numbering makes the words distinct, as in "w0 w1 w2 ", so the filler does not repeat itself. The
// trailing space lets the caller append more text directly.
std::string repeated(const std::string& word, int count)
{
    std::string text;
    for (int index = 0; index < count; ++index)
        text += word + std::to_string(index) + " ";
    return text;
}

struct ExtractCase {
    const char* name;
    std::string inserted;
    std::string current;
    std::vector<CorrectionPair> pairs;
};

class CorrectionExtraction : public ::testing::TestWithParam<ExtractCase> { };

TEST_P(CorrectionExtraction, GivesThePairsOfSmallChanges)
{
    const ExtractCase& example = GetParam();
    EXPECT_EQ(CE::extract(example.inserted, example.current), example.pairs);
}

// A pair needs words on both sides, so pure additions and deletions give none. Three words
// replaced by three give one pair, but three replaced by four give nothing. HalfTheWordsReplaced
// yields no pair although half the words are unchanged, which the presence check below still
// accepts. A correction made twice is reported once. A first word replaced after other text gives
// no pair, because the alignment treats it as deleted.
INSTANTIATE_TEST_SUITE_P(Cases, CorrectionExtraction,
    ::testing::Values(ExtractCase {"OneMisspellingInsideLongerText", "please send the report today",
                          "Hello Sam, please send the reprot today. Thanks a lot", {{"report", "reprot"}}},
        ExtractCase {"OnlyLetterCase", "meet John tomorrow", "meet john tomorrow", {}},
        ExtractCase {"AnAddedLatinAccentIsAChange", "the cafe is open", "the café is open", {{"cafe", "café"}}},
        ExtractCase {"DecomposedAndComposedAccentsAreEqual", "the caf\u00e9 is open", "the cafe\u0301 is open", {}},
        ExtractCase {"OnlyTatweelAndVowelMarks", "\u0643\u062A\u0628 \u0627\u0644\u062F\u0631\u0633",
            "\u0643\u0640\u062A\u0628 \u0627\u0644\u062F\u0631\u0633\u064F", {}},
        ExtractCase {"OnlyEdgePunctuation", "yes we can do it", "yes, we can do it!", {}},
        ExtractCase {"ArabicCommaAndGuillemets", "\u0646\u0639\u0645 \u0647\u0630\u0627 \u0635\u062D\u064A\u062D",
            "\u0646\u0639\u0645\u060C \u00AB\u0647\u0630\u0627\u00BB \u0635\u062D\u064A\u062D\u061F", {}},
        ExtractCase {"ThreeWordsBecomeFour", "we will meet at the big old station now",
            "we will meet at one small new train station now", {}},
        ExtractCase {"ThreeWordsBecomeThree", "we will meet at the big old station now",
            "we will meet at one small new station now", {{"the big old", "one small new"}}},
        ExtractCase {"HalfTheWordsReplaced", "one two three four five six seven eight nine ten",
            "one two three four five a b c d e", {}},
        ExtractCase {"OnlyAddedWordsBetween", "one two three four five six seven eight nine ten",
            "one x two three y four five z six seven u v eight nine w ten", {}},
        ExtractCase {"OnlyDeletedWords", "one two three four five six", "one two four five six", {}},
        ExtractCase {"SameCorrectionTwice", "their car and their house and their dog",
            "there car and there house and their dog", {{"their", "there"}}},
        ExtractCase {"FirstWordReplacedAtFieldStart", "colour of the sky", "color of the sky", {{"colour", "color"}}},
        ExtractCase {"FirstWordReplacedAfterOtherText", "colour of the sky", "Look at the color of the sky", {}},
        ExtractCase {"LineBreaksSplitWords", "first line\nsecond line", "first line\nsecond lane", {{"line", "lane"}}},
        ExtractCase {"PunctuationOnlyPieceIsNoWord", "alpha - beta gamma", "alpha beta gama", {{"gamma", "gama"}}},
        ExtractCase {"RawWordsKeepCaseAndLoseEdgePunctuation", "meet me in Berlin", "meet me in MUNICH!",
            {{"Berlin", "MUNICH"}}},
        ExtractCase {"NothingInserted", "", "some text here", {}},
        ExtractCase {"EmptyField", "some text here", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CorrectionExtractor, FieldsOfMoreThanTwoThousandWordsAreNotCompared)
{
    const std::string inserted = "please send the report today";
    const std::string field = repeated("w", 1996) + "please send the reprot today";
    // 1996 filler words and the 5 of the sentence make 2001, one over the limit. The assertion
    // guards that sum, since a field that is too long and a field without corrections both give an
    // empty result.
    ASSERT_EQ(CE::words(field).size(), 2001u);
    EXPECT_TRUE(CE::extract(inserted, field).empty());
    EXPECT_FALSE(CE::isInsertionPresent(inserted, field));

    // One filler word fewer makes exactly 2000, which is still compared.
    const std::string fits = repeated("w", 1995) + "please send the reprot today";
    EXPECT_EQ(CE::extract(inserted, fits), (std::vector<CorrectionPair> {{"report", "reprot"}}));
    EXPECT_TRUE(CE::isInsertionPresent(inserted, fits));
}

TEST(CorrectionExtractor, PresenceNeedsHalfTheInsertedWordsUnchanged)
{
    const std::string inserted = "one two three four five six seven eight nine ten";
    // Five of the ten inserted words survive, which is just enough; with four, on the next line,
    // the insertion counts as gone. The words around it do not matter.
    EXPECT_TRUE(CE::isInsertionPresent(inserted, "before one two three four five a b c d e after"));
    EXPECT_FALSE(CE::isInsertionPresent(inserted, "before one two three four a b c d e f after"));
    // An empty insertion is never present, although none of its words is missing. A field of bare
    // punctuation has no words to match.
    EXPECT_FALSE(CE::isInsertionPresent("", "anything"));
    EXPECT_FALSE(CE::isInsertionPresent(inserted, "... !!"));
}

TEST(CorrectionExtractor, WordsAreTrimmedAndNormalised)
{
    // Each word keeps its raw spelling for the pair and a lower-cased form for comparison.
    // Direction marks and punctuation are stripped from the edges, and a piece with nothing left,
    // such as "...", yields no word.
    EXPECT_EQ(CE::words("\u200F\u00ABHello\u00BB,  \u2066WORLD\u2069 ... 42%"),
        (std::vector<CE::Word> {{"Hello", "hello"}, {"WORLD", "world"}, {"42", "42"}}));
    // The tatweel U+0640 and the vowel mark U+0650 vanish from inside the word, so adding them is
    // not seen as a correction.
    EXPECT_EQ(CE::normalize("\u200E\u0627\u0644\u0640\u0643\u0650\u062A\u0627\u0628\u061F"),
        "\u0627\u0644\u0643\u062A\u0627\u0628");
    // A Latin accent is composed, not removed, which is why "cafe" and "café" remain different
    // words.
    EXPECT_EQ(CE::normalize("\"Cafe\u0301!\""), "caf\u00e9");
}

TEST(CorrectionExtractor, AlignmentPrefersTheDiagonalThenDeletionThenInsertion)
{
    using Ops = std::vector<CE::Op>;
    const auto align = [](const std::string& inserted, const std::string& field) {
        return CE::align(CE::words(inserted), CE::words(field));
    };
    // The first index counts inserted words, the second field words. Field words outside the
    // insertion cost nothing and get no operation: "x" at 0 and "y" at 4 leave no trace, and "a"
    // is found at 1.
    EXPECT_EQ(align("a b c", "x a z c y"), (Ops {CE::Equal {0, 1}, CE::Sub {1, 2}, CE::Equal {2, 3}}));
    // "b" could be deleted or replaced by "c"; the diagonal wins.
    EXPECT_EQ(align("a b", "a c"), (Ops {CE::Equal {0, 0}, CE::Sub {1, 1}}));
    // Deleting "b" and inserting "c" costs as much as one substitution.
    EXPECT_EQ(align("a b d", "a c d"), (Ops {CE::Equal {0, 0}, CE::Sub {1, 1}, CE::Equal {2, 2}}));
    // After a deletion the indices run apart: "d" is inserted word 2 but field word 1.
    EXPECT_EQ(align("a b d", "a d"), (Ops {CE::Equal {0, 0}, CE::Del {1}, CE::Equal {2, 1}}));
    EXPECT_EQ(align("a b d", "a b c d"), (Ops {CE::Equal {0, 0}, CE::Equal {1, 1}, CE::Ins {2}, CE::Equal {2, 3}}));
    // Before the second inserted word, skipping field words costs more than
    // deleting the first one.
    EXPECT_EQ(align("a d", "a b c d"), (Ops {CE::Del {0}, CE::Equal {1, 3}}));
    // A new first word after other text is a deletion, never a substitution.
    EXPECT_EQ(align("a b", "x y b"), (Ops {CE::Del {0}, CE::Equal {1, 2}}));
    // With nothing in front of it in the field, the first word may be substituted, unlike in the
    // case above.
    EXPECT_EQ(align("a b", "y b"), (Ops {CE::Sub {0, 0}, CE::Equal {1, 1}}));
    EXPECT_EQ(align("a b", ""), (Ops {CE::Del {0}, CE::Del {1}}));
}

TEST(CorrectionExtractor, AnInsertionEndingAnywhereEndsAtTheFieldEndWhenAsGood)
{
    using Ops = std::vector<CE::Op>;
    // "b" matches first and last equally well: the end is taken.
    EXPECT_EQ(CE::align(CE::words("b"), CE::words("b x b")), (Ops {CE::Equal {0, 2}}));
    // The final "y" keeps both matches away from the field's end, so the tie goes to the first
    // one, at 0.
    EXPECT_EQ(CE::align(CE::words("b"), CE::words("b x b y")), (Ops {CE::Equal {0, 0}}));
    // Otherwise the earliest of the best columns.
    EXPECT_EQ(CE::align(CE::words("a b"), CE::words("a b x a b y")), (Ops {CE::Equal {0, 0}, CE::Equal {1, 1}}));
}

} // namespace
} // namespace zorvi
