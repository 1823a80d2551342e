#include "Text/Unicode.h"

#include "TestSupport/TextSamples.h"

#include <gtest/gtest.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace zorvi {
namespace {

// "é" precomposed, "e" + combining acute, a flag (two regional indicators), an emoji outside the BMP.
const std::string precomposed = "\xC3\xA9";
const std::string decomposed = "e\xCC\x81";
const std::string flag = "\xF0\x9F\x87\xAA\xF0\x9F\x87\xAC";
using fixtures::rocket;

TEST(Unicode, CountsUnitsScalarsAndClustersApart)
{
    struct Case {
        std::string text;
        std::size_t utf16, scalars, clusters;
    };
    const Case cases[] = {
        {"", 0, 0, 0},
        {"abc", 3, 3, 3},
        {precomposed, 1, 1, 1},
        {decomposed, 2, 2, 1},
        {flag, 4, 2, 1},
        {rocket + "a", 3, 2, 2},
        {"\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", 5, 5, 5},
        {"a\r\nb", 4, 4, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unicode::utf16Length(c.text), c.utf16) << c.text;
        EXPECT_EQ(Unicode::scalarCount(c.text), c.scalars) << c.text;
        EXPECT_EQ(Unicode::graphemeCount(c.text), c.clusters) << c.text;
    }
}

TEST(Unicode, CutsByScalarsNeverInsideOne)
{
    const std::string text = "a" + rocket + "b" + precomposed;
    EXPECT_EQ(Unicode::prefixScalars(text, 2), "a" + rocket);
    EXPECT_EQ(Unicode::suffixScalars(text, 2), "b" + precomposed);
    EXPECT_EQ(Unicode::prefixScalars(text, 10), text);
    EXPECT_EQ(Unicode::suffixScalars(text, 10), text);
    EXPECT_EQ(Unicode::prefixScalars(text, 0), "");
    EXPECT_EQ(Unicode::suffixScalars(text, 0), "");
    EXPECT_EQ(Unicode::prefixUtf16(text, 2), "a");
    EXPECT_EQ(Unicode::prefixUtf16(text, 3), "a" + rocket);
}

TEST(Unicode, GraphemesKeepCombiningSequencesAndFlagsWhole)
{
    const std::string text = "x" + decomposed + flag;
    const auto clusters = Unicode::graphemes(text);
    ASSERT_EQ(clusters.size(), 3u);
    EXPECT_EQ(clusters[0], "x");
    EXPECT_EQ(clusters[1], decomposed);
    EXPECT_EQ(clusters[2], flag);
}

TEST(Unicode, WalksGraphemesFromEitherEndInPlace)
{
    const std::string texts[] = {"", "abc", "x" + decomposed + flag + rocket, "a\r\nb", "\xE1\x84\x80\xE1\x85\xA1",
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB!", "a\xC3(b\xE2\x82", "\xFF\xFE" + decomposed,
        // Bad bytes beside characters beyond the first plane, where units and bytes must stay in step.
        "\xF0\x9F\x98" + rocket + "\x80\x80" + rocket, "\xED\xA0\x80" + flag + "\xFF\xCC\x81x",
        rocket + "\xF4\x90\x80\x80" + decomposed + "\r\n"};
    for (const std::string& text : texts) {
        std::vector<std::string_view> forward;
        Unicode::walkGraphemes(text, Unicode::Walk::fromStart, [&](std::string_view cluster) {
            forward.push_back(cluster);
            return true;
        });
        std::vector<std::string_view> backward;
        Unicode::walkGraphemes(text, Unicode::Walk::fromEnd, [&](std::string_view cluster) {
            backward.push_back(cluster);
            return true;
        });
        std::string joined;
        for (std::string_view cluster : forward) {
            // Views into the text itself, covering every byte once.
            EXPECT_EQ(cluster.data(), text.data() + joined.size()) << text;
            joined += cluster;
        }
        EXPECT_EQ(joined, text);
        EXPECT_EQ(forward, Unicode::graphemes(text)) << text;
        EXPECT_EQ(std::vector(backward.rbegin(), backward.rend()), forward) << text;
    }

    // A walk stops when asked, and a walk inside another's visitor leaves the outer one intact.
    const std::string text = "ab" + decomposed + "c";
    std::vector<std::string_view> outer;
    std::size_t inner = 0;
    Unicode::walkGraphemes(text, Unicode::Walk::fromEnd, [&](std::string_view cluster) {
        outer.push_back(cluster);
        inner += Unicode::graphemeCount(text);
        return outer.size() < 3;
    });
    EXPECT_EQ(outer, (std::vector<std::string_view> {"c", decomposed, "b"}));
    EXPECT_EQ(inner, 12U);
}

TEST(Unicode, FirstScalarOfACharacter)
{
    EXPECT_EQ(Unicode::firstScalar(decomposed), U'e');
    EXPECT_EQ(Unicode::firstScalar(rocket + "a"), U'\U0001F680');
    EXPECT_EQ(Unicode::firstScalar("\xFF!"), U'\uFFFD');
    EXPECT_EQ(Unicode::firstScalar(""), U'\0');
}

TEST(Unicode, NormalisesAndFolds)
{
    EXPECT_EQ(Unicode::nfc(decomposed), precomposed);
    EXPECT_EQ(Unicode::nfd(precomposed), decomposed);
    EXPECT_EQ(Unicode::caseFold("Stra\xC3\x9F"
                                "E"),
        "strasse");
    EXPECT_EQ(Unicode::lowercased("HeLLo"), "hello");
}

std::string repeated(std::string_view unit, std::size_t count)
{
    std::string text;
    for (std::size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// ICU's own normaliser, quadratic on long runs of marks but fine at these sizes.
std::string icuNormalised(const std::string& text, const icu::Normalizer2* (*instance)(UErrorCode&))
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString result = instance(status)->normalize(icu::UnicodeString::fromUTF8(text), status);
    EXPECT_TRUE(U_SUCCESS(status));
    std::string out;
    result.toUTF8String(out);
    return out;
}

// Long runs of combining marks are put in canonical order before ICU sees
// them; the result must be exactly ICU's.
TEST(Unicode, NormalisesLongRunsOfMarksExactlyAsIcuDoes)
{
    const std::string acute = "\u0301"; // class 230
    const std::string dotBelow = "\u0323"; // class 220
    const std::string alternating = repeated(acute + dotBelow, 300);
    const std::string texts[] = {
        "a" + alternating + " b",
        alternating,
        // U+1ED9 carries marks of its own; U+0F73 and U+0344 are made of marks alone.
        "\u1ED9" + alternating + "x" + repeated("\u0F73\u0F71", 200),
        "\u0390" + repeated("\u0344\u0345", 100),
        // Hangul jamo compose across the run's start.
        "\u1100\u1161" + alternating,
        std::string("e").append(repeated(acute, 50)) + "o" + repeated(dotBelow + acute, 40) + "\u00E9",
        std::string("a").append(repeated(acute, 20)) + "\xFF" + repeated(dotBelow + acute, 40),
    };
    for (const auto& text : texts) {
        EXPECT_EQ(Unicode::nfc(text), icuNormalised(text, &icu::Normalizer2::getNFCInstance)) << text.substr(0, 12);
        EXPECT_EQ(Unicode::nfd(text), icuNormalised(text, &icu::Normalizer2::getNFDInstance)) << text.substr(0, 12);
    }
    // Dot below sorts before acute; "a" takes the first dot below only.
    EXPECT_EQ(Unicode::nfc(std::string("a").append(repeated(acute + dotBelow, 40'000))),
        std::string("\u1EA1").append(repeated(dotBelow, 39'999)) + repeated(acute, 40'000));
}

// What folding for search means: decomposed, every non-spacing mark dropped,
// case-folded; built here from ICU's parts, one text at a time.
std::string foldedByDefinition(const std::string& text)
{
    std::u32string kept;
    for (const char32_t scalar : Unicode::scalars(icuNormalised(text, &icu::Normalizer2::getNFDInstance))) {
        if (u_charType(static_cast<UChar32>(scalar)) != U_NON_SPACING_MARK)
            kept.push_back(scalar);
    }
    return Unicode::caseFold(Unicode::fromScalars(kept));
}

// Each scalar below U+0800 between capitals and marks, then beside the next
// one, and texts that leave that range or are not UTF-8: the search fold must
// be the definition's for every one.
TEST(Unicode, FoldsCaseAndMarksAsDecomposingDroppingMarksAndFoldingDo)
{
    std::vector<std::string> texts = {"Caf\u00C9 \u0645\u064F\u0635\u0637\u0644\u062D", "\u0130stanbul STRASSE \u00DF",
        "\u1E9E\u1EA0 mixed with \u00C5", "e\u0301\u0323 \u0344\u0345", std::string("bad \xC3( byte"),
        "\u0390\u03B0 \u1F80", "\u05D0\u05B8 \u0622 \u0623 \u06C0", rocket + " \u00E9"};
    for (char32_t scalar = 0x80; scalar < 0x800; ++scalar) {
        const std::string one = Unicode::fromScalars(std::u32string(1, scalar));
        const std::string next = Unicode::fromScalars(std::u32string(1, scalar + 1));
        texts.push_back("A" + one + "\u0301" + one + "\u0323Z");
        texts.push_back(one + next + one);
    }
    for (const std::string& text : texts) {
        EXPECT_EQ(Unicode::foldCaseAndMarks(text), foldedByDefinition(text)) << text;
        // Folded into a buffer that holds others' folds: they stay.
        std::string buffer = "Kept\xC3\xA9";
        Unicode::appendFoldedCaseAndMarks(text, buffer);
        EXPECT_EQ(buffer, "Kept\xC3\xA9" + foldedByDefinition(text)) << text;
    }
}

TEST(Unicode, ContainsCanonicallyEquivalentTextButNotPartOfALetter)
{
    struct Case {
        std::string text;
        std::string needle;
        bool found;
    };
    const Case cases[] = {
        {"caf" + precomposed, "caf" + decomposed, true},
        {"caf" + decomposed + " noir", "caf" + precomposed + " ", true},
        {"caf" + precomposed, "cafe", false},
        {"caf" + decomposed, "cafe", false},
        // "q" with an acute has no precomposed form: its "q" is part of a letter.
        {"q\xCC\x81", "q", false},
        {"q\xCC\x81q", "q", true},
        {"abc", "", true},
        {"abc", "C", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Unicode::containsCanonically(c.text, c.needle), c.found) << c.text << " / " << c.needle;
}

TEST(Unicode, TrimsBySetAndRepairsBadBytes)
{
    EXPECT_EQ(Unicode::trimWhitespace(" \t a b \xC2\xA0"), "a b");
    EXPECT_EQ(Unicode::trimWhitespace("\n a \n"), "\n a \n");
    EXPECT_EQ(Unicode::trimWhitespaceAndNewlines("\n\r a b \xE2\x80\xA8"), "a b");
    EXPECT_EQ(Unicode::trimWhitespaceAndNewlines(" \n "), "");
    EXPECT_FALSE(Unicode::isValidUtf8("a\xFF"));
    // Runs of ASCII before, around and after other sequences, good and bad.
    const struct {
        std::string_view text;
        bool valid;
    } utf8[] = {
        {"", true},
        {"abcdefgh", true},
        {"abcdefghijklmnop\xC3\xA9xyz", true},
        {"abcdefg\xC3\xA9"
         "bcdefghij",
            true},
        {"abcdefgh\xFF", false},
        {"abcdefg\xC3", false},
        {"abcdefghijklmnop\xC3", false},
        {"abcdefgh\xC0\xAF"
         "abcdefgh",
            false},
        {"\xE2\x82\xAC"
         "abcdefgh\xED\xA0\x80",
            false},
        {"\xF0\x9F\x8E\x99"
         "abcdefgh\xF0\x9F\x8E",
            false},
    };
    for (const auto& c : utf8)
        EXPECT_EQ(Unicode::isValidUtf8(c.text), c.valid) << c.text;
    EXPECT_EQ(Unicode::sanitized("a\xFF"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Unicode::scalarCount("a\xFF"), 2u);
}

} // namespace
} // namespace zorvi
