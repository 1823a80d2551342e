/*
 * Checks how BidiText counts words, wraps text in isolate marks, strips direction controls and
 * picks a natural direction. Expected values are spelled as UTF-8 bytes, because the marks are
 * invisible and would be easy to lose or misplace in the source. Word counting and direction run
 * through tables, with the text printed on a failure.
 */
#include "Text/BidiText.h"

#include "TestSupport/TextSamples.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

const std::string rlm = "\xE2\x80\x8F";
const std::string lrm = "\xE2\x80\x8E";
using fixtures::zwj;
// U+061C, a direction mark that stripControls keeps, unlike the two above.
const std::string alm = "\xD8\x9C";
const std::string salam = "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85";
const std::string marhaba = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";

TEST(BidiText, WordCount)
{
    struct Case {
        std::string text;
        std::int64_t words;
    };
    // A piece counts as a word when it holds a letter, digit or combining mark; punctuation,
    // emoji, currency signs and direction marks alone do not. No-break space, line separator and
    // ideographic space split words too. The Arabic letters take two bytes each, so cutting at
    // byte 4 puts the mark between two letters, where it must not split the word.
    const Case cases[] = {
        {"", 0},
        {"   \t\n ", 0},
        {"hello world", 2},
        {"  hello   world  ", 2},
        {"hello , world", 2},
        {"hello, world!", 2},
        {"- ... !? \xF0\x9F\x9A\x80 \xE2\x82\xAC", 0},
        {"well-known 3.14 x", 3},
        {marhaba + rlm + " " + salam, 2},
        {marhaba.substr(0, 4) + rlm + marhaba.substr(4), 1},
        {"\xD9\xA3", 1},
        {"one\ntwo\r\nthree", 3},
        {"one\xC2\xA0two", 2},
        {"one\xE2\x80\xA8two\xE3\x80\x80three", 3},
        // The lone mark rides on the space before it, so it is no word.
        {"word \xCC\x81", 1},
        {"\xCC\x81", 1},
        {"e\xCC\x81t\xC3\xA9", 1},
        {BidiText::isolateLTR("Ctrl+Space") + " " + BidiText::isolate(""), 1},
        {rlm + " " + lrm, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BidiText::wordCount(c.text), c.words) << c.text;
}

TEST(BidiText, IsolatesAndStripping)
{
    // Even empty text gets both the opening and the closing mark.
    EXPECT_EQ(BidiText::isolate(""), "\xE2\x81\xA8\xE2\x81\xA9");
    // The literal is split because the A of Alt is a hex digit and would be read as part of the
    // escape before it.
    EXPECT_EQ(BidiText::isolateLTR("Alt"),
        "\xE2\x81\xA6"
        "Alt\xE2\x81\xA9");
    EXPECT_EQ(BidiText::isolateRTL("Alt"),
        "\xE2\x81\xA7"
        "Alt\xE2\x81\xA9");
    EXPECT_EQ(BidiText::stripControls(BidiText::isolateRTL("Alt")), "Alt");
    EXPECT_EQ(BidiText::stripControls(BidiText::isolate("")), "");
    EXPECT_EQ(BidiText::stripControls(BidiText::isolate("Zorvi")), "Zorvi");

    std::string controls = lrm + rlm;
    // Builds the last UTF-8 byte by hand: U+202A lies 42 past U+2000, giving 0xAA, and U+202E
    // gives 0xAE. The next loop yields 0xA6 to 0xA9 the same way.
    for (char32_t scalar = 0x202A; scalar <= 0x202E; ++scalar)
        controls += std::string {'\xE2', '\x80', static_cast<char>(0x80 + (scalar - 0x2000) % 64)};
    for (char32_t scalar = 0x2066; scalar <= 0x2069; ++scalar)
        controls += std::string {'\xE2', '\x81', static_cast<char>(0x80 + (scalar - 0x2040) % 64)};
    EXPECT_EQ(BidiText::stripControls("a" + controls + "b"), "ab");

    // Joiners, U+061C and the word joiner U+2060 are invisible as well, but must survive.
    const std::string kept = "a" + zwj + "b" + alm + "c\xE2\x80\x8C\xE2\x81\xA0";
    EXPECT_EQ(BidiText::stripControls(kept), kept);
}

TEST(BidiText, NaturalDirectionFollowsTheFirstLetter)
{
    struct Case {
        std::string text;
        TextDirection direction;
    };
    // Digits, punctuation and isolate marks are passed over; text without a letter falls back to
    // left to right.
    const Case cases[] = {
        {"", TextDirection::leftToRight},
        {"123 ... !?", TextDirection::leftToRight},
        {salam, TextDirection::rightToLeft},
        {"  42, " + salam + " hello", TextDirection::rightToLeft},
        {"hello " + salam, TextDirection::leftToRight},
        // U+0750 block (Arabic Supplement) counts as Arabic.
        {"\xDD\x90", TextDirection::rightToLeft},
        // A Hebrew letter is a letter of another script: it stops the walk.
        {"\xD7\xA9" + salam, TextDirection::leftToRight},
        {BidiText::isolateLTR("") + salam, TextDirection::rightToLeft},
        // A combining mark counts as a letter: U+0301 is no Arabic, U+064E (fatha) is.
        {"\xCC\x81" + salam, TextDirection::leftToRight},
        {" \xD9\x8E" + std::string("hello"), TextDirection::rightToLeft},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BidiText::naturalDirection(c.text), c.direction) << c.text;
}

} // namespace
} // namespace zorvi
