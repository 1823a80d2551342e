/*
 * Finds the plain text of snippets inside a pasted text and puts their formatted source in its
 * place. Each source pairs the plain text to look for with a Markdown-like rich form; compose()
 * returns a document of runs, or nullopt when nothing could be placed, which differs from
 * returning the text unformatted. The cases go from one line to several paragraphs, lists and
 * links.
 */
#include "Styles/RichPaste.h"

#include "TestSupport/RichRuns.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using fixtures::richRun;

RichDoc pastedLine(std::vector<RichRun> runs)
{
    return {{{RichList::none(), std::move(runs)}}};
}

TEST(RichPaste, ASnippetInsideTheTextTakesItsFormatting)
{
    const auto doc = RichPaste::compose("our Hours: 9 to 5 today", {{"Hours: 9 to 5", "**Hours:** 9 to 5"}});
    // The snippet's unformatted tail and the text after it form one run: neighbours with equal
    // formatting are joined, and comparisons of documents depend on that.
    EXPECT_EQ(doc, pastedLine({richRun("our "), richRun("Hours:", true), richRun(" 9 to 5 today")}));
}

TEST(RichPaste, NothingIsComposedWhenNoFormattedSnippetCanBePlaced)
{
    const std::vector<RichSnippetSource> hours {{"Hours", "**Hours**"}};
    EXPECT_EQ(RichPaste::compose("no match here", hours), std::nullopt);
    EXPECT_EQ(RichPaste::compose("", hours), std::nullopt);
    EXPECT_EQ(RichPaste::compose("Hours", {{"", "**x**"}}), std::nullopt);
    EXPECT_EQ(RichPaste::compose("Hours", {}), std::nullopt);
    EXPECT_EQ(RichPaste::compose("Hours", {{"Hours", "**Days**"}}), std::nullopt)
        << "a rich form that reads back to other text is not placed";
    EXPECT_EQ(RichPaste::compose("hours", hours), std::nullopt) << "the comparison is literal";
}

TEST(RichPaste, TheLongestSnippetWinsWhereTwoBeginAndTheFirstGivenAmongEquals)
{
    // Both snippets match at the same position. The longer one wins although it is given second;
    // only equal lengths fall back to the given order.
    const auto longer
        = RichPaste::compose("see Hours today", {{"Hours", "*Hours*"}, {"Hours today", "**Hours today**"}});
    EXPECT_EQ(longer, pastedLine({richRun("see "), richRun("Hours today", true)}));
    const auto first = RichPaste::compose("ab", {{"ab", "*ab*"}, {"ab", "**ab**"}});
    EXPECT_EQ(first, pastedLine({richRun("ab", false, true)}));
}

TEST(RichPaste, EveryOccurrenceIsReplacedAndUnreadableSourcesStayPlain)
{
    // The source for y reads back as z, so it is skipped and the letter joins the plain run ", y"
    // without stopping the two replacements of x.
    const auto doc = RichPaste::compose("x and x, y", {{"x", "**x**"}, {"y", "**z**"}});
    EXPECT_EQ(doc, pastedLine({richRun("x", true), richRun(" and "), richRun("x", true), richRun(", y")}));
}

TEST(RichPaste, AMultiParagraphSnippetContinuesItsLineAndTheTextContinuesItsLast)
{
    const auto doc = RichPaste::compose("Dear Nader, sig thanks\nbye", {{"sig\nBest", "*sig*\n**Best**"}});
    EXPECT_EQ(doc, std::nullopt) << "the snippet's text does not occur";

    // The first snippet paragraph joins the line already begun, and " thanks" joins its last one,
    // so three lines of text stay three paragraphs.
    const auto placed = RichPaste::compose("Dear Nader, sig\nBest thanks\nbye", {{"sig\nBest", "*sig*\n**Best**"}});
    const RichDoc expected {{
        {RichList::none(), {richRun("Dear Nader, "), richRun("sig", false, true)}},
        {RichList::none(), {richRun("Best", true), richRun(" thanks")}},
        {RichList::none(), {richRun("bye")}},
    }};
    EXPECT_EQ(placed, expected);
}

TEST(RichPaste, AListSnippetKeepsItsKindOnlyAtTheStartOfALine)
{
    const RichSnippetSource list {"- one\n- two", "- one\n- *two*"};
    const RichDoc atStart {{
        {RichList::bullet(), {richRun("one")}},
        {RichList::bullet(), {richRun("two", false, true), richRun(" after")}},
    }};
    EXPECT_EQ(RichPaste::compose("- one\n- two after", {list}), atStart);

    // The first paragraph has already begun as plain text, so the marker of item one stays as the
    // characters "- ". Item two starts its own line and remains a bullet.
    const RichDoc afterText {{
        {RichList::none(), {richRun("Items: - one")}},
        {RichList::bullet(), {richRun("two", false, true)}},
    }};
    EXPECT_EQ(RichPaste::compose("Items: - one\n- two", {list}), afterText);

    // The start of any line is enough, not just the start of the text, and the number 3 is kept.
    const RichSnippetSource numbered {"3. x", "3. **x**"};
    EXPECT_EQ(RichPaste::compose("a\n3. x", {numbered}),
        (RichDoc {{{RichList::none(), {richRun("a")}}, {RichList::number(3), {richRun("x", true)}}}}));
}

TEST(RichPaste, LinksPlaceByTheirPlainForm)
{
    // A link is looked up as its label, a colon and its address, and placed as the label alone
    // carrying the address.
    const auto doc = RichPaste::compose("go to docs: https://x now", {{"docs: https://x", "[docs](https://x)"}});
    EXPECT_EQ(doc, pastedLine({richRun("go to "), richRun("docs", false, false, "https://x"), richRun(" now")}));
}

} // namespace
} // namespace zorvi
