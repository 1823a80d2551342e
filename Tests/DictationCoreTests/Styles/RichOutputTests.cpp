/*
 * Builds rich documents from paragraphs of runs and compares their HTML and RTF output with exact
 * strings. A paragraph pairs a list kind with its runs; html() wraps neighbouring items of one
 * kind in a single list element, while rtf() writes each paragraph on its own line with its marker
 * as text. The header constant is shared by the RTF checks, so any change to the writer's header
 * has to be made there too. Later cases cover grouping, text direction and escaping.
 */
#include "Styles/RichDoc.h"

#include "TestSupport/RichRuns.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::richRun;

const std::string expectedRtfHeader
    = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Helvetica;}}"
      "{\\colortbl;\\red0\\green102\\blue204;}\n";

// A plain paragraph with bold, a bullet with italic, and a numbered item with a link.
const RichDoc sampleDoc {{
    {RichList::none(), {richRun("Hello "), richRun("world", true)}},
    {RichList::bullet(), {richRun("item", false, true)}},
    {RichList::number(1), {richRun("see "), richRun("docs", false, false, "https://x")}},
}};

TEST(RichOutput, TheSampleDocumentInHtmlAndRtf)
{
    EXPECT_EQ(sampleDoc.html(),
        "<div dir=\"ltr\" style=\"text-align:left\">Hello <b>world</b></div>"
        "<ul dir=\"ltr\"><li><i>item</i></li></ul>"
        "<ol dir=\"ltr\"><li>see <a href=\"https://x\">docs</a></li></ol>");
    EXPECT_EQ(sampleDoc.htmlDocument(),
        "<html><head><meta charset=\"utf-8\"></head><body>" + sampleDoc.html() + "</body></html>");
    EXPECT_EQ(sampleDoc.rtf(),
        expectedRtfHeader
            + "\\pard\\ltrpar\\ql\\f0\\fs24 Hello {\\b world}\\par\n"
              "\\pard\\ltrpar\\ql\\f0\\fs24 \\u8226? {\\i item}\\par\n"
              "\\pard\\ltrpar\\ql\\f0\\fs24 1. see {\\field{\\*\\fldinst{HYPERLINK \"https://x\"}}{\\fldrslt{\\ul\\cf1 "
              "docs}}}\n}");
}

TEST(RichOutput, AnEmptyDocumentIsNoHtmlAndAnEmptyRtf)
{
    // Pins the constant itself, since the other checks use its size as the offset where the first
    // paragraph begins.
    EXPECT_EQ(expectedRtfHeader.size(), 110u);
    EXPECT_EQ(RichDoc {}.html(), "");
    EXPECT_EQ(RichDoc {}.rtf(), expectedRtfHeader + "}");
}

TEST(RichOutput, ListsGroupByKindAndStartAtTheirFirstNumber)
{
    struct Case {
        RichDoc doc;
        std::string html;
    };
    // An empty plain paragraph needs <br> to keep its line, while an empty list item does not.
    // Only the first number of a list counts: 3 then 9 gives start="3" and the items follow on,
    // and 1 then 7 needs no start attribute. A change of kind closes the list, so bullet, number,
    // bullet makes three. The last case mixes directions: the list takes rtl from its Arabic first
    // item although the second is Latin.
    const std::vector<Case> cases {
        {{{{RichList::none(), {}}}}, "<div dir=\"ltr\" style=\"text-align:left\"><br></div>"},
        {{{{RichList::bullet(), {}}}}, "<ul dir=\"ltr\"><li></li></ul>"},
        {{{{RichList::number(3), {richRun("c")}}, {RichList::number(9), {richRun("d")}}}},
            "<ol dir=\"ltr\" start=\"3\"><li>c</li><li>d</li></ol>"},
        {{{{RichList::number(1), {richRun("a")}}, {RichList::number(7), {richRun("b")}}}},
            "<ol dir=\"ltr\"><li>a</li><li>b</li></ol>"},
        {{{{RichList::bullet(), {richRun("a")}}, {RichList::number(1), {richRun("b")}},
             {RichList::bullet(), {richRun("c")}}}},
            "<ul dir=\"ltr\"><li>a</li></ul><ol dir=\"ltr\"><li>b</li></ol><ul dir=\"ltr\"><li>c</li></ul>"},
        {{{{RichList::bullet(), {richRun("أ")}}, {RichList::bullet(), {richRun("b")}}}},
            "<ul dir=\"rtl\"><li>أ</li><li>b</li></ul>"},
    };
    for (const Case& test : cases)
        EXPECT_EQ(test.doc.html(), test.html);
}

TEST(RichOutput, ParagraphsTakeTheDirectionOfTheirFirstLetter)
{
    struct Case {
        std::string text;
        bool rightToLeft;
    };
    // Digits, spaces and punctuation are passed over in the search for a letter, so "123 - " does
    // not decide the direction; text with no letter at all falls back to left to right.
    const std::vector<Case> cases {
        {"مرحبا", true},
        {"123 - مرحبا", true},
        {"Hi مرحبا", false},
        {"42, 7!", false},
        {"ݐ", true},
    };
    for (const Case& test : cases) {
        const RichDoc doc {{{RichList::none(), {richRun(test.text)}}}};
        const std::string html = doc.html();
        EXPECT_EQ(html.starts_with("<div dir=\"rtl\" style=\"text-align:right\">"), test.rightToLeft) << test.text;
        EXPECT_EQ(html.starts_with("<div dir=\"ltr\" style=\"text-align:left\">"), !test.rightToLeft) << test.text;
        const std::string opening
            = test.rightToLeft ? "\\pard\\rtlpar\\qr\\f0\\fs24\\rtlch " : "\\pard\\ltrpar\\ql\\f0\\fs24 ";
        // The first paragraph starts right after the header, so cutting there checks its opening
        // at the exact place, not merely somewhere in the output.
        EXPECT_EQ(doc.rtf().substr(expectedRtfHeader.size(), opening.size()), opening) << test.text;
    }
    const RichDoc arabic {{{RichList::number(2), {richRun("م", true)}}}};
    EXPECT_EQ(arabic.html(), "<ol dir=\"rtl\" start=\"2\"><li><b>م</b></li></ol>");
    EXPECT_EQ(arabic.rtf(), expectedRtfHeader + "\\pard\\rtlpar\\qr\\f0\\fs24\\rtlch 2. {\\b \\u1605?}\n}");
}

TEST(RichOutput, TextIsEscapedForEachForm)
{
    const RichDoc doc {{{RichList::none(),
        {richRun("a & <b> \"c\" it's", true, true, "https://x?a=1&b=\"2\""), richRun("\t{\\}\n"),
            richRun("é\U0001F600")}}}};
    EXPECT_EQ(doc.html(),
        "<div dir=\"ltr\" style=\"text-align:left\"><a href=\"https://x?a=1&amp;b=&quot;2&quot;\"><b><i>a &amp; "
        "&lt;b&gt; &quot;c&quot; it's</i></b></a>\t{\\}\n"
        "é\U0001F600</div>");
    // Quotes and ampersands need no escape in RTF, but braces and backslashes do, and the tab and
    // newline become control words. The HTML above keeps the tab and newline as they are.
    const std::string rtf = doc.rtf();
    EXPECT_NE(rtf.find("{\\b\\i a & <b> \"c\" it's}"), std::string::npos) << rtf;
    EXPECT_NE(rtf.find("\\tab \\{\\\\\\}\\line \\u233?\\u-10179?\\u-8704?\n}"), std::string::npos) << rtf;
    // The cast matters where char is signed: a byte such as 0xE9 would be negative there and pass
    // the comparison.
    for (char byte : rtf)
        EXPECT_TRUE(static_cast<unsigned char>(byte) < 0x80) << "RTF is ASCII only";
}

TEST(RichOutput, RtfEscapesEveryUtf16Unit)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        {"plain ~", "plain ~"},
        {"\t", "\\tab "},
        {"\n", "\\line "},
        {"\r", "\\u13?"},
        {std::string(1, '\0'), "\\u0?"},
        {"\x7F", "\\u127?"},
        {"é", "\\u233?"},
        {"م", "\\u1605?"},
        {"\uFFFF", "\\u-1?"},
        {"\U0001F600", "\\u-10179?\\u-8704?"},
        {"{x}\\", "\\{x\\}\\\\"},
    };
    for (const auto& [text, escaped] : cases)
        EXPECT_EQ(RichDoc::escapeRTF(text), escaped);
}

} // namespace
} // namespace zorvi
