/*
 * Checks a rich text document made of paragraphs, each with a list kind and a row of formatted
 * runs, and the rules for storing it as a snippet. Markdown is parsed into this form and written
 * from it, and the two must undo each other, which is why the tests compare whole documents. Runs
 * are kept in one normal form, without empty runs or equal neighbours, so that equal content
 * compares equal. The snippet tests then decide whether a document is saved as plain text alone,
 * with markdown beside it, or not at all.
 */
#include "Styles/RichDoc.h"
#include "Styles/RichSnippet.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

// These helpers fill a run in field order: text, bold, italic and link address. A missing address
// is nullopt, not an empty string.
RichRun plain(std::string text)
{
    return {std::move(text), false, false, std::nullopt};
}
RichRun bold(std::string text)
{
    return {std::move(text), true, false, std::nullopt};
}
RichRun italic(std::string text)
{
    return {std::move(text), false, true, std::nullopt};
}
RichRun linked(std::string text, std::string address, bool isBold = false, bool isItalic = false)
{
    return {std::move(text), isBold, isItalic, std::move(address)};
}

RichParagraph paragraph(RichList list, std::vector<RichRun> runs)
{
    return {list, std::move(runs)};
}

// Parses a single line and returns its runs. A wrong paragraph count is reported with EXPECT,
// because ASSERT cannot be used in a function that returns a value, so the empty case needs its
// own guard before front().
std::vector<RichRun> runsOf(const std::string& line)
{
    const RichDoc doc = RichDoc::parse(line);
    EXPECT_EQ(doc.paragraphs.size(), 1u) << line;
    return doc.paragraphs.empty() ? std::vector<RichRun> {} : doc.paragraphs.front().runs;
}

TEST(RichDoc, EmptyTextIsOneEmptyPlainParagraph)
{
    const RichDoc expected {{paragraph(RichList::none(), {})}};
    // Taking text as it is and parsing it as markdown must agree on empty input.
    for (const RichDoc& doc : {RichDoc::plain(""), RichDoc::parse("")}) {
        EXPECT_EQ(doc, expected);
        EXPECT_TRUE(doc.isEmpty());
        EXPECT_FALSE(doc.hasFormatting());
        EXPECT_EQ(doc.markdown(), "");
        EXPECT_EQ(doc.plainText(), "");
    }
    // A document with no paragraphs at all behaves as an empty one too.
    EXPECT_EQ(RichDoc {}.markdown(), "");
    EXPECT_TRUE(RichDoc {}.isEmpty());
}

TEST(RichDoc, LinesEndAtLineFeedsCarriageReturnsAndTheirPairs)
{
    // The pair counts as one break, and the final line feed opens a last empty line, which makes
    // four lines.
    EXPECT_EQ(RichDoc::lines("a\r\nb\rc\n"), (std::vector<std::string> {"a", "b", "c", ""}));
    EXPECT_EQ(RichDoc::plain("a\r\nb\rc\n").paragraphs.size(), 4u);
    // Read from the left this is a carriage return, a pair and a line feed: three breaks and four
    // empty lines.
    EXPECT_EQ(RichDoc::lines("\r\r\n\n"), (std::vector<std::string> {"", "", "", ""}));
}

TEST(RichDoc, PlainTextIsTakenAsItIs)
{
    // The text would be a list item with bold and a link if it were parsed.
    const RichDoc doc = RichDoc::plain("- **a** [b](https://x)");
    EXPECT_EQ(doc, (RichDoc {{paragraph(RichList::none(), {plain("- **a** [b](https://x)")})}}));
    EXPECT_FALSE(doc.hasFormatting());
}

TEST(RichDoc, ListItemsAreReadFromTheLineStart)
{
    struct Case {
        std::string line;
        RichList list;
        std::vector<RichRun> runs;
    };
    // A mark needs its space and must start the line. Numbers have at most nine digits, and
    // leading zeros are lost, so "007." gives 7. A mark with nothing after it is an item without
    // runs.
    const std::vector<Case> cases {
        {"- item", RichList::bullet(), {plain("item")}},
        {"-item", RichList::none(), {plain("-item")}},
        {" - item", RichList::none(), {plain(" - item")}},
        {"1234567890. x", RichList::none(), {plain("1234567890. x")}},
        {"123456789. x", RichList::number(123456789), {plain("x")}},
        {"007. x", RichList::number(7), {plain("x")}},
        {"3.x", RichList::none(), {plain("3.x")}},
        {"- ", RichList::bullet(), {}},
    };
    for (const Case& test : cases) {
        const RichDoc doc = RichDoc::parse(test.line);
        ASSERT_EQ(doc.paragraphs.size(), 1u) << test.line;
        EXPECT_EQ(doc.paragraphs.front(), paragraph(test.list, test.runs)) << test.line;
    }
}

TEST(RichDoc, MarkersToggleAndAreNeverPaired)
{
    // Two asterisks turn bold on, one adds italic for "c", and the three after it turn both off
    // again, so the space that follows is plain.
    EXPECT_EQ(runsOf("a **b *c*** [d](https://x) e"),
        (std::vector<RichRun> {plain("a "), bold("b "), {"c", true, true, std::nullopt}, plain(" "),
            linked("d", "https://x"), plain(" e")}));
    // Asterisks are counted three at most: bold and italic on, then italic off.
    EXPECT_EQ(runsOf("****a"), (std::vector<RichRun> {bold("a")}));
    // A marker that is never closed still applies up to the end of the line.
    EXPECT_EQ(runsOf("*open"), (std::vector<RichRun> {italic("open")}));
    // Formatting carries across the end of a link.
    EXPECT_EQ(runsOf("[**a](https://x)b"), (std::vector<RichRun> {linked("a", "https://x", true), bold("b")}));
}

TEST(RichDoc, EscapesMakeMarkersLiteral)
{
    EXPECT_EQ(runsOf("\\*not italic\\*"), (std::vector<RichRun> {plain("*not italic*")}));
    // A backslash before an ordinary letter, or at the end of the line, stays in the text.
    EXPECT_EQ(runsOf("\\q"), (std::vector<RichRun> {plain("\\q")}));
    EXPECT_EQ(runsOf("end\\"), (std::vector<RichRun> {plain("end\\")}));
    // The parser sees two backslashes and an asterisk: the first pair gives one literal backslash,
    // and the asterisk still turns italic on.
    EXPECT_EQ(runsOf("\\\\*x"), (std::vector<RichRun> {plain("\\"), italic("x")}));
}

TEST(RichDoc, OnlyHttpAndHttpsAddressesMakeLinks)
{
    // A link that fails the rules is not dropped: its whole source, brackets included, stays as
    // plain text.
    EXPECT_EQ(runsOf("[text](ftp://x)"), (std::vector<RichRun> {plain("[text](ftp://x)")}));
    EXPECT_EQ(runsOf("[text](https://x y)"), (std::vector<RichRun> {plain("[text](https://x y)")}));
    EXPECT_EQ(runsOf("[text](https://)"), (std::vector<RichRun> {plain("[text](https://)")}));
    // The scheme is matched without regard to case, but the address is kept as it was typed.
    EXPECT_EQ(runsOf("[A](HTTPS://X)"), (std::vector<RichRun> {linked("A", "HTTPS://X")}));
    // A quoted title is accepted after the address and not kept; without its closing quote, as in
    // the next check, there is no link.
    EXPECT_EQ(runsOf("[A](https://x \"Title\") b"), (std::vector<RichRun> {linked("A", "https://x"), plain(" b")}));
    EXPECT_EQ(runsOf("[A](https://x \"open)"), (std::vector<RichRun> {plain("[A](https://x \"open)")}));
    // White space ends an address, also beyond ASCII (a no-break space).
    EXPECT_EQ(runsOf("[A](https://x\u00A0y)"), (std::vector<RichRun> {plain("[A](https://x\u00A0y)")}));
    EXPECT_EQ(runsOf("[عربي](https://مثال.com)"), (std::vector<RichRun> {linked("عربي", "https://مثال.com")}));
    // A bracket inside link text is text.
    EXPECT_EQ(runsOf("[a [b](https://x)"), (std::vector<RichRun> {plain("[a "), linked("b", "https://x")}));
}

TEST(RichDoc, MarkdownIsWrittenSoThatItReadsBack)
{
    struct Case {
        RichDoc doc;
        std::string markdown;
    };
    // Where bold meets italic, the closing and opening markers run together: in "**a***b*" the
    // three asterisks turn bold off and italic on at once. Plain text that would read as a list
    // mark or marker gets a backslash. Neighbouring runs with the same address share one pair of
    // brackets, while different addresses get their own.
    const std::vector<Case> cases {
        {{{paragraph(
             RichList::none(), {plain("Hi "), bold("there"), plain(" "), linked("docs", "https://x", false, true)})}},
            "Hi **there** [*docs*](https://x)"},
        {{{paragraph(RichList::none(), {bold("a"), italic("b")})}}, "**a***b*"},
        {{{paragraph(RichList::none(), {italic("a"), bold("b")})}}, "*a***b**"},
        {{{paragraph(RichList::none(), {plain("- x")})}}, "\\- x"},
        {{{paragraph(RichList::none(), {plain("12. x")})}}, "12\\. x"},
        {{{paragraph(RichList::none(), {plain("a*b\\c")})}}, "a\\*b\\\\c"},
        {{{paragraph(RichList::bullet(), {plain("one")}), paragraph(RichList::number(0), {bold("two")}),
             paragraph(RichList::number(999999999), {}), paragraph(RichList::none(), {})}},
            "- one\n0. **two**\n999999999. \n"},
        {{{paragraph(RichList::none(), {linked("a", "https://x", true), linked("b", "https://x")})}},
            "[**a**b](https://x)"},
        {{{paragraph(RichList::none(), {linked("a", "https://x"), linked("b", "https://y")})}},
            "[a](https://x)[b](https://y)"},
    };
    for (const Case& test : cases) {
        // Each case runs in both directions, so a change to the writer needs a matching one in the
        // parser.
        EXPECT_EQ(test.doc.markdown(), test.markdown);
        EXPECT_EQ(RichDoc::parse(test.markdown), test.doc) << test.markdown;
    }
}

TEST(RichDoc, PlainFormWritesListMarksAndAddresses)
{
    const RichDoc doc {{
        paragraph(RichList::bullet(),
            {plain("see "), linked("docs", "https://x"), plain(" or "), linked("https://y", "https://y")}),
        paragraph(RichList::number(3), {bold("b")}),
    }};
    // A link is written as its text, a colon and the address, but just once when the text is the
    // address itself. Bold leaves no trace here.
    EXPECT_EQ(doc.plainText(), "- see docs: https://x or https://y\n3. b");
    EXPECT_TRUE(doc.hasFormatting());
    // A list mark counts as formatting even when the item is empty.
    EXPECT_TRUE(RichDoc {{paragraph(RichList::bullet(), {})}}.hasFormatting());
}

TEST(RichParagraph, AppendKeepsNormalForm)
{
    // The empty run is dropped, "a" and "b" join, and "d" and "e" join because their address is
    // the same too.
    RichParagraph built;
    built.append(plain(""));
    built.append(plain("a"));
    built.append(plain("b"));
    built.append(bold("c"));
    built.append(linked("d", "https://x"));
    built.append(linked("e", "https://x"));
    EXPECT_EQ(built.runs, (std::vector<RichRun> {plain("ab"), bold("c"), linked("de", "https://x")}));
    EXPECT_EQ(built.text(), "abcde");

    const RichParagraph groups {RichList::none(),
        {plain("a"), linked("b", "https://x"), linked("c", "https://x", true), plain("d"), linked("e", "https://y")}};
    // Neighbours are grouped by address alone: "b" and "c" share a group although one is bold.
    // This gives a, bc, d and e.
    const auto grouped = groups.linkGroups();
    ASSERT_EQ(grouped.size(), 4u);
    EXPECT_EQ(grouped[1].runs.size(), 2u);
    EXPECT_EQ(grouped[3].link, "https://y");
}

TEST(RichSnippet, CheckRefusesWhatTheServiceRefuses)
{
    struct Case {
        std::string markdown;
        RichCheck verdict;
    };
    // A ">" passes where only white space or other ">" signs stand before it on its line. Other
    // angle brackets, stray square brackets, images and addresses without http or https are
    // invalid. A backslash may stand before an asterisk but not before a colon or a parenthesis.
    // The limit is 4000 units, and the text of 4001 shows that length is reported ahead of the
    // forbidden "<".
    const std::vector<Case> cases {
        {"> quote", RichCheck::ok},
        {"  >> x", RichCheck::ok},
        {"a\n\t> b", RichCheck::ok},
        {"a > b", RichCheck::invalid},
        {"a <b>", RichCheck::invalid},
        {"a ] b", RichCheck::invalid},
        {"![a](https://x)", RichCheck::invalid},
        {"[a](https://x) and [b](http://y \"t\")", RichCheck::ok},
        {"[a](ftp://x)", RichCheck::invalid},
        {"[text](https://x y)", RichCheck::invalid},
        {"C:\\(x)", RichCheck::invalid},
        {"a\\:b", RichCheck::invalid},
        {"a\\*b", RichCheck::ok},
        {std::string(4000, 'a'), RichCheck::ok},
        {std::string(4000, 'a') + "<", RichCheck::tooLong},
        // Counted in UTF-16 units: 2000 emoji are 4000 units.
        {[] {
             std::string text;
             for (int index = 0; index < 2000; ++index)
                 text += "\U0001F600";
             return text;
         }(),
            RichCheck::ok},
    };
    // The start of the text is enough to identify a case and keeps a failure from printing 4000
    // characters.
    for (const Case& test : cases)
        EXPECT_EQ(RichSnippet::check(test.markdown), test.verdict) << test.markdown.substr(0, 40);
}

TEST(RichSnippet, FieldsKeepMarkdownOnlyForFormattedText)
{
    using Result = std::variant<RichFields, RichCheck>;
    // The result holds either the fields to save or the reason for refusing. Plain text has no
    // markdown field and is still held to 4000 units.
    EXPECT_EQ(RichSnippet::fields(RichDoc::plain(std::string(4000, 'a'))),
        Result(RichFields {std::string(4000, 'a'), std::nullopt}));
    EXPECT_EQ(RichSnippet::fields(RichDoc::plain(std::string(4001, 'a'))), Result(RichCheck::tooLong));
    // Unformatted text is saved as plain whatever it holds.
    EXPECT_EQ(RichSnippet::fields(RichDoc::plain("a < b")), Result(RichFields {"a < b", std::nullopt}));

    const RichDoc formatted {{paragraph(RichList::none(), {bold("Hours:"), plain(" 9 to 5")})}};
    // Formatted text fills both fields: the plain form without asterisks and the markdown that
    // brings the bold back.
    EXPECT_EQ(RichSnippet::fields(formatted), Result(RichFields {"Hours: 9 to 5", "**Hours:** 9 to 5"}));
    // The same "a < b" that passes as plain text fails once it is bold, because its markdown then
    // goes through the check.
    EXPECT_EQ(
        RichSnippet::fields(RichDoc {{paragraph(RichList::none(), {bold("a < b")})}}), Result(RichCheck::invalid));
    // Only the markdown is measured: 3996 units of text and four asterisks.
    EXPECT_EQ(RichSnippet::fields(RichDoc {{paragraph(RichList::none(), {bold(std::string(3996, 'a'))})}}).index(), 0u);
    // 3997 letters and four asterisks make 4001 units, although the plain form alone would fit.
    EXPECT_EQ(RichSnippet::fields(RichDoc {{paragraph(RichList::none(), {bold(std::string(3997, 'a'))})}}),
        Result(RichCheck::tooLong));
    // A link whose text holds an asterisk cannot pass: the escape puts a backslash before a bracket.
    EXPECT_EQ(RichSnippet::fields(RichDoc {{paragraph(RichList::none(), {linked("a*", "https://x")})}}),
        Result(RichCheck::invalid));
}

} // namespace
} // namespace zorvi
