/*
 * Checks when a space is put in front of text inserted after existing text. Each case gives the
 * text before the cursor, the text to insert and the whole expected result, which is the insert
 * itself with or without one leading space. The long strings of combining marks are built once and
 * shared by the cases at the end of the table.
 */
#include "Output/InsertSpacing.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// The views own nothing, so whatever they point to must outlive the test run. That holds for
// literals and for the constants below, but a string built inside the table would be gone before
// its case runs.
struct SpacingCase {
    const char* name;
    std::optional<std::string_view> before;
    std::string_view text;
    std::string_view expected;
};

// 80,000 marks of alternating classes on one character: that cluster is
// normalised whole, and a mark on a period means it no longer attaches.
std::string longMarks(std::string_view base)
{
    std::string text(base);
    // U+0301 and U+0323 have different combining classes, so normalisation has to move every
    // U+0323 in front of the U+0301 marks instead of passing over a run already in order.
    for (int i = 0; i < 40'000; ++i)
        text += "\u0301\u0323";
    return text;
}
const std::string markedPeriod = longMarks(".");
// Built from markedPeriod, so it must stay below it: constants in one source file are initialised
// from top to bottom.
const std::string spacedMarkedPeriod = " " + markedPeriod;
const std::string markedBracket = longMarks("(");

class InsertSpacingTable : public testing::TestWithParam<SpacingCase> { };

TEST_P(InsertSpacingTable, JoinsAsExpected)
{
    const SpacingCase& c = GetParam();
    // No name generator is passed to the table, so the tests are merely numbered and the message
    // is what identifies a failing case.
    EXPECT_EQ(InsertSpacing::joined(c.text, c.before), c.expected) << c.name;
}

// Invisible characters are looked through on both sides: "word" followed by U+200F still ends in a
// letter and gets a space. That space goes before any invisible characters that open the insert,
// not after them. An insert made up only of invisibles stays unchanged. Marks change a character's
// role, so a marked period is spaced like a word and a marked bracket no longer holds the next
// word close.
INSTANTIATE_TEST_SUITE_P(Cases, InsertSpacingTable,
    testing::Values(SpacingCase {"no text before", std::nullopt, "next", "next"},
        SpacingCase {"empty text before", "", "next", "next"},
        SpacingCase {"only invisibles before", "\u200B\u200F\u2066", "next", "next"},
        SpacingCase {"letter then letter", "word", "next", " next"},
        SpacingCase {"space before", "word ", "next", "next"},
        SpacingCase {"no-break space before", "word\u00A0", "next", "next"},
        SpacingCase {"tab before", "word\t", "next", "next"},
        SpacingCase {"line feed before", "word\n", "next", "next"},
        SpacingCase {"CR LF before", "word\r\n", "next", "next"},
        SpacingCase {"paragraph separator before", "word\u2029", "next", "next"},
        SpacingCase {"left parenthesis before", "word (", "next", "next"},
        SpacingCase {"left guillemet before", "\u00AB", "next", "next"},
        SpacingCase {"left double quote before", "\u201C", "next", "next"},
        SpacingCase {"at sign before", "mail me @", "next", "next"},
        SpacingCase {"number sign before", "#", "tag", "tag"}, SpacingCase {"solidus before", "and/", "or", "or"},
        SpacingCase {"comma first", "word", ", next", ", next"},
        SpacingCase {"Arabic question mark first", "\u0643\u064A\u0641", "\u061F", "\u061F"},
        SpacingCase {"Arabic comma first", "\u0643\u0644\u0645\u0629", "\u060C \u062B\u0645", "\u060C \u062B\u0645"},
        SpacingCase {"ellipsis first", "so", "\u2026", "\u2026"}, SpacingCase {"percent first", "50", "%", "%"},
        SpacingCase {"right parenthesis first", "(aside", ")", ")"},
        SpacingCase {"insert starting with a space", "word", " next", " next"},
        SpacingCase {"insert starting with a line break", "word", "\nnext", "\nnext"},
        // An opening bracket is only special before the cursor: after a word it is spaced.
        SpacingCase {"opening bracket first", "word", "(aside)", " (aside)"},
        SpacingCase {"opening quote first", "said", "\u201Chi\u201D", " \u201Chi\u201D"},
        // Rule order: an opening mark before the cursor wins over attaching punctuation.
        SpacingCase {"opening before, attaching first", "(", ".", "."},
        SpacingCase {"right-to-left mark after a word", "word\u200F", "next", " next"},
        SpacingCase {"joiner before the first letter", "word", "\u200Dnext", " \u200Dnext"},
        SpacingCase {"invisible marks before a comma", "word", "\u2068\u200B,", "\u2068\u200B,"},
        SpacingCase {"only invisibles inserted", "word", "\u200B\u2066", "\u200B\u2066"},
        SpacingCase {
            "Arabic after Arabic", "\u0645\u0631\u062D\u0628\u0627", "\u0628\u0643\u0645", " \u0628\u0643\u0645"},
        SpacingCase {"combining accent ends a letter", "cafe\u0301", "noir", " noir"},
        SpacingCase {"emoji sequence is visible", "hi \U0001F468\u200D\U0001F469", "there", " there"},
        SpacingCase {"long run of marks on a period", "word", markedPeriod, spacedMarkedPeriod},
        SpacingCase {"long run of marks on a bracket", markedBracket, "next", " next"}));

} // namespace
} // namespace zorvi
