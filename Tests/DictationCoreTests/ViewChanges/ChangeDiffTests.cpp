/*
 * Checks a word-level diff in three stages: splitting text into tokens, comparing two token lists,
 * and merging the result into same, removed and added spans. Joined tokens must give back the
 * text, and the spans must give back both texts. Expected results are written by hand for small
 * cases, while a plain full-table diff serves as the yardstick for many generated ones. Other
 * tests fix the size above which the comparison is given up, the canonical matching of accented
 * letters, and what counts as unchanged.
 */
#include "ViewChanges/ChangeDiff.h"

#include "TestSupport/TextSamples.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Kind = ChangeSpan::Kind;
using Tokens = std::vector<std::string>;
using Spans = std::vector<ChangeSpan>;

// Invisible, but part of the spelling of a word: the tokeniser must not split there.
const std::string zwnj = "\xE2\x80\x8C";
using fixtures::zwj;
using fixtures::rocket;
// U+1F469 U+200D U+1F4BB: an emoji sequence held together by a joiner is one character.
const std::string womanTechnologist = "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB";
const std::string arabicThousands = "\xD9\xAC"; // U+066C
const std::string arabicDecimal = "\xD9\xAB"; // U+066B
const std::string arabicOne = "\xD9\xA1";
const std::string arabicZero = "\xD9\xA0";
const std::string arabicThree = "\xD9\xA3";
const std::string arabicFive = "\xD9\xA5";
// "kataba" with its short vowels: letters carrying combining marks.
const std::string kataba = "\xD9\x83\xD9\x8E\xD8\xAA\xD9\x8E\xD8\xA8\xD9\x8E";
// This and the next string look alike but differ in bytes: one accented letter here, a plain e
// with a combining accent there. A byte comparison would call them different words.
const std::string precomposedCafe = "caf\xC3\xA9";
const std::string decomposedCafe = "cafe\xCC\x81";

TEST(ChangeDiff, Tokenises)
{
    const std::string arabicThousand = arabicOne + arabicThousands + arabicZero + arabicZero + arabicZero;
    const std::string arabicDecimalNumber = arabicThree + arabicDecimal + arabicFive;
    struct Case {
        std::string text;
        Tokens expected;
    };
    // A separator stays inside a number only with a digit on both sides. So "3.14" is one token,
    // while "3." and "1..2" break at each point, and "a1.b" breaks because a letter follows. A run
    // of whitespace forms a single token, even with a line break in it.
    const Case cases[] = {
        {"", {}},
        {"Hello,  world", {"Hello", ",", "  ", "world"}},
        {"3.14", {"3.14"}},
        {"1,000", {"1,000"}},
        {arabicThousand, {arabicThousand}},
        {arabicDecimalNumber, {arabicDecimalNumber}},
        {"1.2.3", {"1.2.3"}},
        {"v.2", {"v", ".", "2"}},
        {"end.", {"end", "."}},
        {"3.", {"3", "."}},
        {"1..2", {"1", ".", ".", "2"}},
        {"a1.b", {"a1", ".", "b"}},
        {"snake_case", {"snake_case"}},
        {"mi" + zwnj + "khaham", {"mi" + zwnj + "khaham"}},
        {"a" + zwj + "b", {"a" + zwj + "b"}},
        {"go" + rocket + "now", {"go", rocket, "now"}},
        {"go" + womanTechnologist + "now", {"go", womanTechnologist, "now"}},
        {kataba + " " + kataba, {kataba, " ", kataba}},
        {"a \t\r\n b", {"a", " \t\r\n ", "b"}},
        {"a\xC2\xA0"
         "b",
            {"a", "\xC2\xA0", "b"}},
        {"(x)", {"(", "x", ")"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeDiff::tokens(c.text), c.expected) << c.text;
}

TEST(ChangeDiff, TokensJoinBackToTheText)
{
    // The last sample is not valid UTF-8. Its bytes must come through as they are, since a
    // replacement character would change the rebuilt text.
    const std::string samples[] = {
        "Hello,  world! 3.14 and 1,000.",
        kataba + " " + arabicOne + arabicThousands + arabicZero + " " + rocket + "\r\n",
        decomposedCafe + " " + zwj + zwnj,
        "bad \xFF\xFE bytes",
    };
    for (const auto& text : samples) {
        std::string joined;
        for (const auto& token : ChangeDiff::tokens(text))
            joined += token;
        EXPECT_EQ(joined, text);
    }
}

TEST(ChangeDiff, ComparesWords)
{
    struct Case {
        std::string original;
        std::string rewritten;
        Spans expected;
    };
    // Whitespace tokens are compared like words. In the first case "I", " ", "like" and " " are
    // the common prefix and "tea" is the common suffix, which leaves "green" and " " as the added
    // stretch.
    const Case cases[] = {
        {"I like tea", "I like green tea", {{Kind::same, "I like "}, {Kind::added, "green "}, {Kind::same, "tea"}}},
        {"good", "fine", {{Kind::removed, "good"}, {Kind::added, "fine"}}},
        // The shared space splits the change into two stretches.
        {"a b", "c d",
            {{Kind::removed, "a"}, {Kind::added, "c"}, {Kind::same, " "}, {Kind::removed, "b"}, {Kind::added, "d"}}},
        {"", "brand new text", {{Kind::added, "brand new text"}}},
        {"all gone", "", {{Kind::removed, "all gone"}}},
        {"same text", "same text", {{Kind::same, "same text"}}},
        {"", "", {}},
        {"The end.", "The end!", {{Kind::same, "The end"}, {Kind::removed, "."}, {Kind::added, "!"}}},
        // The common suffix never reaches back into the common prefix.
        {"a a", "a", {{Kind::same, "a"}, {Kind::removed, " a"}}},
        {"a", "a a", {{Kind::same, "a"}, {Kind::added, " a"}}},
        // Composed and decomposed forms are the same word; the original's spelling is kept.
        {precomposedCafe + " au lait", decomposedCafe + " noir",
            {{Kind::same, precomposedCafe + " "}, {Kind::removed, "au lait"}, {Kind::added, "noir"}}},
        // Ties remove from the original first; word case matters.
        {"Send it by Friday please", "Please send it by Monday",
            {{Kind::removed, "Send"}, {Kind::added, "Please"}, {Kind::same, " "}, {Kind::added, "send "},
                {Kind::same, "it by "}, {Kind::removed, "Friday please"}, {Kind::added, "Monday"}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChangeDiff::words(c.original, c.rewritten), c.expected) << c.original << " -> " << c.rewritten;
}

TEST(ChangeDiff, SpansRebuildBothTexts)
{
    // No pair mixes composed and decomposed spellings. A same span keeps the original's bytes, so
    // such a pair would not rebuild the rewritten text exactly.
    const std::pair<std::string, std::string> pairs[] = {
        {"The quick brown fox jumps over the lazy dog.", "A quick red fox leapt over two lazy dogs!"},
        {kataba + " 3.5 " + kataba, kataba + " 4.5 " + rocket},
        {"one\ntwo\nthree", "zero\none\nthree\nfour"},
    };
    for (const auto& [original, rewritten] : pairs) {
        std::string left;
        std::string right;
        const Spans spans = ChangeDiff::words(original, rewritten);
        for (std::size_t i = 0; i < spans.size(); ++i) {
            EXPECT_FALSE(spans[i].text.empty());
            if (i > 0) {
                EXPECT_NE(spans[i].kind, spans[i - 1].kind) << "neighbouring spans of one kind are merged";
            }
            // Same and removed spans make up the original; same and added spans make up the
            // rewritten text.
            if (spans[i].kind != Kind::added)
                left += spans[i].text;
            if (spans[i].kind != Kind::removed)
                right += spans[i].text;
        }
        EXPECT_EQ(left, original);
        EXPECT_EQ(right, rewritten);
    }
}

std::string repeated(const std::string& unit, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

TEST(ChangeDiff, SkipsTheComparisonAboveFourMillionCells)
{
    // Each punctuation mark is a token; the bracket pairs keep prefix and suffix empty.
    const std::string compared = std::string("(").append(repeated("-", 1998)) + ")";
    const std::string againstCompared = std::string("[").append(repeated("-", 1998)) + "]";
    // Both texts have 1 + 1998 + 1 = 2000 tokens, so the table has exactly 4,000,000 cells and the
    // comparison still runs.
    EXPECT_EQ(ChangeDiff::words(compared, againstCompared),
        (Spans {{Kind::removed, "("}, {Kind::added, "["}, {Kind::same, repeated("-", 1998)}, {Kind::removed, ")"},
            {Kind::added, "]"}}));

    // One more token gives 2001 x 2000 = 4,002,000 cells. The result is then one removal and one
    // addition of the whole texts, although the dashes match.
    const std::string tooLarge = std::string("(").append(repeated("-", 1999)) + ")";
    EXPECT_EQ(ChangeDiff::words(tooLarge, againstCompared),
        (Spans {{Kind::removed, tooLarge}, {Kind::added, againstCompared}}));
}

// 80,000 marks of alternating classes: one token, normalised in near-linear time.
TEST(ChangeDiff, LongRunsOfMarksStillCompareCanonically)
{
    const std::string marks = repeated("\u0301\u0323", 40'000);
    // Canonical ordering puts U+0323 before U+0301 because its combining class is lower, so both
    // strings normalise to the same sequence.
    const std::string reordered = repeated("\u0323", 40'000) + repeated("\u0301", 40'000);
    EXPECT_EQ(ChangeDiff::words("x a" + marks, "x a" + reordered), (Spans {{Kind::same, "x a" + marks}}));
    // A letter and its marks form one token. A different base letter replaces the whole token,
    // however many marks agree.
    EXPECT_EQ(ChangeDiff::words("a" + marks, "b" + marks),
        (Spans {{Kind::removed, "a" + marks}, {Kind::added, "b" + marks}}));
    EXPECT_TRUE(ChangeDiff::isUnchanged("a" + marks, " a" + reordered));
}

TEST(ChangeDiff, UnchangedIgnoresOnlyOuterWhitespace)
{
    EXPECT_TRUE(ChangeDiff::isUnchanged("  Hello\n", "Hello"));
    EXPECT_TRUE(ChangeDiff::isUnchanged(precomposedCafe, decomposedCafe));
    // Letter case and inner spacing do count as changes.
    EXPECT_FALSE(ChangeDiff::isUnchanged("Hello", "hello"));
    EXPECT_FALSE(ChangeDiff::isUnchanged("Hello world", "Hello  world"));
}

} // namespace
} // namespace zorvi

namespace zorvi {
namespace {

// The diff as the whole comparison table gives it: the common ends are the
// same; in between, from the start, a matching pair is kept, otherwise the step
// that loses nothing of the longest common subsequence, a removal when both do.
Spans referenceDiff(const Tokens& a, const Tokens& b)
{
    // Tokens are compared byte by byte here, which is enough for the plain ASCII vocabulary used
    // below.
    std::size_t prefix = 0;
    while (prefix < std::min(a.size(), b.size()) && a[prefix] == b[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // Counting the prefix in the bound keeps the two ends from overlapping. For "a a" against "a"
    // the prefix takes the only shared token, the suffix stays 0, and " a" is left as the removal.
    while (prefix + suffix < std::min(a.size(), b.size()) && a[a.size() - 1 - suffix] == b[b.size() - 1 - suffix])
        ++suffix;
    const std::size_t n = a.size() - suffix;
    const std::size_t m = b.size() - suffix;
    // A cell holds the length of the longest common subsequence of a from i and b from j, both up
    // to the suffix. The extra row and column stay 0 and stand for a side that is used up.
    std::vector<std::vector<int>> table(n + 1, std::vector<int>(m + 1, 0));
    // Filled from the end, because a cell needs its neighbours at i + 1 and j + 1. Testing before
    // the decrement keeps the unsigned index from wrapping below zero.
    for (std::size_t i = n; i-- > prefix;) {
        for (std::size_t j = m; j-- > prefix;)
            table[i][j] = a[i] == b[j] ? table[i + 1][j + 1] + 1 : std::max(table[i + 1][j], table[i][j + 1]);
    }
    Spans spans;
    const auto append = [&spans](Kind kind, const std::string& token) {
        // A flush with nothing pending on one side must not create an empty span.
        if (token.empty())
            return;
        if (!spans.empty() && spans.back().kind == kind)
            spans.back().text += token;
        else
            spans.push_back({kind, token});
    };
    // Removals and additions are gathered apart until the next match, so steps that alternate
    // between the sides still give one removed span followed by one added span.
    std::string removed;
    std::string added;
    const auto flush = [&] {
        append(Kind::removed, removed);
        append(Kind::added, added);
        removed.clear();
        added.clear();
    };
    for (std::size_t k = 0; k < prefix; ++k)
        append(Kind::same, a[k]);
    std::size_t i = prefix;
    std::size_t j = prefix;
    while (i < n && j < m) {
        // Only a strictly better right-hand cell leads to an addition. For x, y against y, x both
        // cells hold 1, so x is removed, y is kept and x is added at the end.
        if (a[i] == b[j]) {
            flush();
            append(Kind::same, a[i]);
            ++i;
            ++j;
        } else if (table[i + 1][j] < table[i][j + 1]) {
            added += b[j++];
        } else {
            removed += a[i++];
        }
    }
    for (; i < n; ++i)
        removed += a[i];
    for (; j < m; ++j)
        added += b[j];
    // Changes still pending must be written before the common suffix, or they would be lost.
    flush();
    for (std::size_t k = n; k < a.size(); ++k)
        append(Kind::same, a[k]);
    return spans;
}

TEST(ChangeDiff, AgreesWithTheWholeTableOnManyTexts)
{
    // Few distinct words, so that common subsequences tie often; lengths cross
    // many band sizes of the comparison.
    const char* const vocabulary[] = {"a", "b", "c", "d", ",", "."};
    // A fixed seed gives the same texts on every run, so a failure can be repeated.
    std::uint64_t state = 7;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the value is taken from
        // the high ones.
        return (state >> 33) % bound;
    };
    // Zero words give an empty text. Otherwise n words give 2n - 1 tokens, since the spaces count
    // too: up to 137 for the 69 words possible below.
    const auto text = [&](std::size_t words) {
        std::string result;
        for (std::size_t w = 0; w < words; ++w)
            result += std::string(w == 0 ? "" : " ") + vocabulary[next(std::size(vocabulary))];
        return result;
    };
    for (int round = 0; round < 300; ++round) {
        const std::string original = text(next(70));
        const std::string rewritten = text(next(70));
        // Both sides use the same tokeniser, so this tests the comparison alone.
        EXPECT_EQ(ChangeDiff::words(original, rewritten),
            referenceDiff(ChangeDiff::tokens(original), ChangeDiff::tokens(rewritten)))
            << original << " | " << rewritten;
    }
}

} // namespace
} // namespace zorvi
