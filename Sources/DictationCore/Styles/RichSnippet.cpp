/*
 * Decides whether a document can be saved and produces the fields to store. A formatted document
 * is written as markdown and checked, while an unformatted one only has to fit the length limit.
 */
#include "Styles/RichSnippet.h"

#include "Styles/RichDoc.h"
#include "Styles/RichPatterns.h"
#include "Text/Unicode.h"

namespace zorvi::RichSnippet {

RichCheck check(std::string_view markdown)
{
    if (Unicode::utf16Length(markdown) > maxLength)
        return RichCheck::tooLong;
    // The loop below gives backslashes no special meaning, so escaped brackets have to be caught
    // beforehand.
    if (RichPatterns::hasEscapedBracket(markdown))
        return RichCheck::invalid;
    // Only spaces and tabs since the line began: a ">" there is a quote mark, not markup.
    bool lineStart = true;
    std::size_t position = 0;
    while (position < markdown.size()) {
        const auto character = static_cast<unsigned char>(markdown[position]);
        switch (character) {
        case ' ':
        case '\t':
            break;
        case '\n':
        case '\r':
            lineStart = true;
            break;
        case '<':
        // The brackets of a valid link are jumped over, so one met here belongs to no link.
        case ']':
            return RichCheck::invalid;
        case '>':
            // The text "  > a" passes and "a > b" is refused. The flag stays set after a quote
            // mark, so ">> a" passes as well.
            if (!lineStart)
                return RichCheck::invalid;
            break;
        case '[': {
            // "![" is markdown's image form, refused even when a valid link follows the mark.
            if (position > 0 && markdown[position - 1] == '!')
                return RichCheck::invalid;
            auto link = RichPatterns::link(markdown, position);
            if (!link)
                return RichCheck::invalid;
            // Continuing from the link's end skips the increment below and leaves the address
            // unexamined.
            position = link->end;
            lineStart = false;
            continue;
        }
        default:
            lineStart = false;
            break;
        }
        ++position;
    }
    return RichCheck::ok;
}

std::variant<RichFields, RichCheck> fields(const RichDoc& doc)
{
    std::string plain = doc.plainText();
    if (doc.hasFormatting()) {
        std::string markdown = doc.markdown();
        if (const RichCheck verdict = check(markdown); verdict != RichCheck::ok)
            return verdict;
        return RichFields {std::move(plain), std::move(markdown)};
    }
    // Plain text is not searched for brackets, so "a < b" can be saved without formatting.
    if (Unicode::utf16Length(plain) > maxLength)
        return RichCheck::tooLong;
    return RichFields {std::move(plain), std::nullopt};
}

} // namespace zorvi::RichSnippet
