/*
 * Checks the conversion between a rich document and one attributed string, in both directions.
 * Paragraphs are joined by line feeds, list marks become visible text, and formatting becomes
 * attributes. Reading back has to find the list marks in the text again, so a paragraph that
 * merely looks like a list item is the one case here that does not return unchanged.
 */
#include "Styles/RichAttributed.h"

#include "TestSupport/RichRuns.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Attributes = AttributedString::Attributes;

using fixtures::richRun;

const Attributes attributedBold {{std::string(RichAttributed::bold), true}};
const Attributes attributedItalic {{std::string(RichAttributed::italic), true}};

TEST(RichAttributed, ADocumentBecomesStyledTextWithVisibleListMarks)
{
    // The empty last paragraph matters: it leaves nothing but a final line feed in the text, and
    // reading back must still give four paragraphs.
    const RichDoc doc {{
        {RichList::none(), {richRun("Hi "), richRun("there", true)}},
        {RichList::bullet(), {richRun("item", false, true)}},
        {RichList::number(12), {richRun("docs", true, true, "https://x")}},
        {RichList::none(), {}},
    }};
    AttributedString expected;
    expected.append("Hi ");
    expected.append("there", attributedBold);
    // The line feed and the list mark carry no attributes, even next to bold or italic text.
    expected.append("\n\u2022 ");
    expected.append("item", attributedItalic);
    expected.append("\n12. ");
    expected.append("docs",
        {{std::string(RichAttributed::bold), true}, {std::string(RichAttributed::italic), true},
            {std::string(RichAttributed::link), std::string("https://x")}});
    expected.append("\n");
    EXPECT_EQ(RichAttributed::string(doc), expected);
    EXPECT_EQ(RichAttributed::doc(expected), doc);
}

TEST(RichAttributed, ReadingBackGivesTheDocumentAgain)
{
    // The last document is the exception and must stay last, because the loop stops one short of
    // the end and the check after it takes docs.back().
    const std::vector<RichDoc> docs {
        {{{RichList::none(), {}}}},
        {{{RichList::none(), {richRun("a")}}, {RichList::none(), {}}, {RichList::none(), {richRun("b", true)}}}},
        {{{RichList::number(0), {}}, {RichList::number(999'999'999), {richRun("x", false, false, "https://a")}}}},
        {{{RichList::bullet(),
            {richRun("مرحبا ", true), richRun("بك", false, true), richRun(" ok", false, false, "https://b")}}}},
        {{{RichList::none(), {richRun("• ", true), richRun("x")}}}},
    };
    for (std::size_t index = 0; index + 1 < docs.size(); ++index)
        EXPECT_EQ(RichAttributed::doc(RichAttributed::string(docs[index])), docs[index]) << index;
    const RichDoc lookalike = RichAttributed::doc(RichAttributed::string(docs.back()));
    EXPECT_EQ(lookalike, (RichDoc {{{RichList::bullet(), {richRun("x")}}}}))
        << "a paragraph that begins like a list mark reads as a list item";
}

TEST(RichAttributed, TypedMarksMakeListItemsWhateverTheirAttributes)
{
    AttributedString text;
    // The bold bullet and its space lie in different spans, so the mark has to be found in the
    // text of the paragraph and not in a single span. Its formatting goes away with it.
    text.append("\u2022", attributedBold);
    text.append(" one\n");
    text.append("007. ", attributedItalic);
    // Ten digits are too many for a list number, and a mark without a space after it is ordinary
    // text.
    text.append("seven\n1234567890. ten digits\n3.x\n\u2022no space");
    const RichDoc doc = RichAttributed::doc(text);
    const RichDoc expected {{
        {RichList::bullet(), {richRun("one")}},
        {RichList::number(7), {richRun("seven")}},
        {RichList::none(), {richRun("1234567890. ten digits")}},
        {RichList::none(), {richRun("3.x")}},
        {RichList::none(), {richRun("\u2022no space")}},
    }};
    EXPECT_EQ(doc, expected);
}

TEST(RichAttributed, OnlyTrueFlagsAndTextOrAddressLinksCount)
{
    const std::string bold(RichAttributed::bold);
    const std::string italic(RichAttributed::italic);
    const std::string link(RichAttributed::link);
    AttributedString text;
    // The integer 1 does not count as true, so "a" stays plain.
    text.append("a", {{bold, std::int64_t {1}}, {italic, false}});
    // A link may be held as text, as in the first test, or as an address value, as here. The
    // integer in the next span is neither and is ignored.
    text.append("b", {{link, AttributedString::Url {"https://u"}}});
    text.append("c", {{link, std::int64_t {5}}, {"other.key", true}});
    text.append("d", {{"other.key", true}});
    text.append("e", {{bold, true}, {"font", std::string("Serif")}});
    // "e" and "f" differ just in the font, which the document does not keep, so they become one
    // bold run "ef".
    text.append("f", {{bold, true}});
    EXPECT_EQ(RichAttributed::doc(text),
        (RichDoc {{{RichList::none(),
            {richRun("a"), richRun("b", false, false, "https://u"), richRun("cd"), richRun("ef", true)}}}}))
        << "spans that differ only in attributes the document does not keep merge";
    // Empty text gives one empty paragraph, not a document without paragraphs.
    EXPECT_EQ(RichAttributed::doc({}), (RichDoc {{{RichList::none(), {}}}}));
}

} // namespace
} // namespace zorvi
