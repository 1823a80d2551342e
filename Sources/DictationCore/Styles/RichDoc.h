#pragma once

#include "Styles/RichParagraph.h"

#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// A formatted snippet: paragraphs of bold, italic and linked runs. Its stored
// form is a small markdown dialect: "- " and "1. " items, "*" italic, "**"
// bold, "[text](https://…)" links, and backslash escapes; nothing else.
struct RichDoc {
    std::vector<RichParagraph> paragraphs;

    // The text cut at line feeds after CR LF and lone CR became line feeds;
    // empty pieces are kept, so an empty text is one empty line.
    static std::vector<std::string> lines(std::string_view text);
    // The text as it is, one plain paragraph per line, nothing interpreted.
    static RichDoc plain(std::string_view text);
    // Reads the markdown dialect; any text reads, what matches no rule stays literal.
    static RichDoc parse(std::string_view markdown);

    // No paragraph has a run.
    bool isEmpty() const;
    // A list paragraph, or a bold, italic or linked run.
    bool hasFormatting() const;
    // Written so that `parse` gives this document back.
    std::string markdown() const;
    // The plain form: list marks as text, a link as "text: address".
    std::string plainText() const;

    // The forms another application's rich-text field takes from the
    // clipboard. Each paragraph carries the direction of its first letter.
    std::string html() const;
    // The fragment as a whole UTF-8 document.
    std::string htmlDocument() const;
    // ASCII only: every other character is a "\u" escape.
    std::string rtf() const;
    // Per UTF-16 unit: tab and line feed as their control words, backslash
    // and braces escaped, printable ASCII as it is, anything else as "\uN?".
    static std::string escapeRTF(std::string_view text);

    bool operator==(const RichDoc&) const = default;
};

} // namespace zorvi
