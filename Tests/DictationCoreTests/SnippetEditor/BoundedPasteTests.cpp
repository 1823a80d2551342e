/*
 * Feeds oversized and malformed pastes to BoundedPaste and checks the text that is left and the
 * two flags that say what was lost. Depth, element and character bounds are reached one by one:
 * tags nested too deep are dropped with their text kept and set flattened, while text or elements
 * past a bound are cut off and set shortened. Input within the bounds must come through with its
 * formatting, and a second pass must change nothing.
 */
#include "SnippetEditor/BoundedPaste.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

std::string repeated(std::string_view piece, std::size_t times)
{
    std::string text;
    text.reserve(piece.size() * times);
    for (std::size_t index = 0; index < times; ++index)
        text += piece;
    return text;
}

// Counts matches that do not overlap. The piece must not be empty, or the search would never move
// forward.
std::size_t occurrences(std::string_view text, std::string_view piece)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + piece.size()))
        ++count;
    return count;
}

TEST(BoundedPaste, HostilePastesShrinkToTheBoundsAndSayWhatWasCut)
{
    const std::size_t depth = 100'000;
    const BoundedPaste deep = BoundedPaste::html(repeated("<b>", depth) + "deep" + repeated("</b>", depth));
    // Only the tags beyond maxDepth go, in matching pairs, and the text inside them stays.
    EXPECT_EQ(deep.text, repeated("<b>", BoundedPaste::maxDepth) + "deep" + repeated("</b>", BoundedPaste::maxDepth));
    EXPECT_TRUE(deep.flattened);
    EXPECT_FALSE(deep.shortened);

    const std::string word(1 << 20, 'w');
    const BoundedPaste longWord = BoundedPaste::html("<p>" + word + "</p>");
    // The output ends at the cut, so the closing tag of the paragraph is left out too.
    EXPECT_EQ(longWord.text, "<p>" + std::string(BoundedPaste::maxCharacters, 'w'));
    EXPECT_TRUE(longWord.shortened);
    EXPECT_EQ(BoundedPaste::plain(word),
        (BoundedPaste {.text = std::string(BoundedPaste::maxCharacters, 'w'), .shortened = true}));

    // Line breaks hold no characters, so only the element bound can stop these.
    const BoundedPaste breaks = BoundedPaste::html(repeated("<br>", 200'000));
    EXPECT_EQ(breaks.text, repeated("<br>", BoundedPaste::maxElements));
    EXPECT_TRUE(breaks.shortened);

    // The shifts give 655,360 pieces of 18 bytes each, over 11 million bytes of markup.
    const BoundedPaste words = BoundedPaste::html(repeated("<span>word</span> ", 10 << 20 >> 4));
    EXPECT_TRUE(words.shortened);
    // Each word takes four of the allowed characters, so no more than a quarter of the bound can
    // fit.
    EXPECT_LE(occurrences(words.text, "word"), BoundedPaste::maxCharacters / 4);

    // A style attribute alone can be as long as a page.
    const BoundedPaste styled = BoundedPaste::html("<span style=\"" + std::string(1 << 20, 'x') + "\">a</span>b");
    // The oversized tag ends the paste: neither the a inside it nor the b after it is kept.
    EXPECT_EQ(styled, (BoundedPaste {.text = "", .shortened = true}));
}

TEST(BoundedPaste, WhatFitsKeepsItsTextAndItsFormatting)
{
    const std::vector<std::pair<std::string, std::string>> cases {
        {"<b style='color:red'>Hi</b> <i>there</i>", "<b style='color:red'>Hi</b> <i>there</i>"},
        {"<a title=\"1 > 0\" href='x'>a</a>", "<a title=\"1 > 0\" href='x'>a</a>"},
        {"<!--StartFragment--><p>x</p><!--EndFragment-->", "<p>x</p>"},
        {"<!DOCTYPE html><?xml version?>a", "a"},
        {"</i>a</b><b>c", "a<b>c"},
        {"2 < 3 and 4 > 1", "2 &lt; 3 and 4 > 1"},
        {"AT&T &amp; &#1593;", "AT&amp;T &amp; &#1593;"},
        // Markup left out must not join the text around it into a tag.
        {"<<!---->b x", "&lt;b x"},
        {"<</i>b y", "&lt;b y"},
        {"a<b unfinished", "a"},
        {"<ul><li>one<li>two</ul>", "<ul><li>one<li>two</ul>"},
    };
    for (const auto& [html, kept] : cases) {
        SCOPED_TRACE(html);
        EXPECT_EQ(BoundedPaste::html(html), BoundedPaste {.text = kept});
        // A second pass must recognise its own escapes; otherwise &lt; would grow into &amp;lt;
        // each time.
        EXPECT_EQ(BoundedPaste::html(kept), BoundedPaste {.text = kept}) << "bounding again changes nothing";
    }

    // Paragraphs left open close one another, so many of them are no nesting.
    const BoundedPaste paragraphs = BoundedPaste::html(repeated("<p>line", 100));
    EXPECT_EQ(paragraphs, BoundedPaste {.text = repeated("<p>line", 100)});
}

TEST(BoundedPaste, TextIsCutBetweenLettersNeverInsideOne)
{
    // The bound counts letters, not bytes. The Arabic letters use it up exactly, so the emoji
    // behind them is dropped whole, all four of its UTF-8 bytes.
    const std::string arabic = repeated("ع", BoundedPaste::maxCharacters) + "😀";
    EXPECT_EQ(
        BoundedPaste::plain(arabic), (BoundedPaste {.text = arabic.substr(0, arabic.size() - 4), .shortened = true}));
    EXPECT_EQ(BoundedPaste::html("<i>" + arabic),
        (BoundedPaste {.text = "<i>" + arabic.substr(0, arabic.size() - 4), .shortened = true}));
    // Each emoji counts as one character, although it takes four bytes, so this many still fit.
    const std::string fits = repeated("😀", BoundedPaste::maxCharacters);
    EXPECT_EQ(BoundedPaste::plain(fits), BoundedPaste {.text = fits});
}

} // namespace
} // namespace zorvi
