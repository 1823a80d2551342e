/*
 * Renders a document as an HTML fragment, or as a whole page around that fragment. Plain
 * paragraphs become one block each, while neighbouring list items of one kind are gathered into a
 * single list element. The content of both comes from the same inline writer, which escapes run
 * texts and addresses before any tags are put around them.
 */
#include "Styles/RichDoc.h"

#include "Text/BidiText.h"

namespace zorvi {

namespace {

// Only the text of the runs is judged; the list mark has no part in it.
bool isRightToLeft(const RichParagraph& paragraph)
{
    return BidiText::naturalDirection(paragraph.text()) == TextDirection::rightToLeft;
}

std::string_view directionWord(const RichParagraph& paragraph)
{
    return isRightToLeft(paragraph) ? "rtl" : "ltr";
}

// The apostrophe stays: every attribute is written in double quotes.
std::string escapedHtml(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (char character : text) {
        // A single pass over the input means the ampersand of an inserted entity is not escaped
        // again. The bytes of multi-byte characters pass through unchanged.
        switch (character) {
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        case '"':
            escaped += "&quot;";
            break;
        default:
            escaped += character;
        }
    }
    return escaped;
}

std::string inlineHtml(const RichParagraph& paragraph)
{
    std::string written;
    // One anchor surrounds the whole group, so a bold word inside a link does not split it in two.
    for (const RichParagraph::LinkGroup& group : paragraph.linkGroups()) {
        if (group.link)
            written += "<a href=\"" + escapedHtml(*group.link) + "\">";
        for (const RichRun& run : group.runs) {
            std::string text = escapedHtml(run.text);
            // Italic is applied before bold, so a run with both has the italic element nested
            // inside the bold one.
            if (run.italic)
                text = "<i>" + text + "</i>";
            if (run.bold)
                text = "<b>" + text + "</b>";
            written += text;
        }
        if (group.link)
            written += "</a>";
    }
    return written;
}

// Two neighbouring paragraphs of the same list kind share one list element.
bool sameListKind(const RichList& first, const RichList& second)
{
    // Only the alternative is compared, not the number, so items 1 and 2 count as the same kind.
    return first.kind.index() == second.kind.index();
}

} // namespace

std::string RichDoc::html() const
{
    std::string written;
    std::size_t index = 0;
    while (index < paragraphs.size()) {
        const RichParagraph& first = paragraphs[index];
        if (first.list.isNone()) {
            const std::string content = inlineHtml(first);
            written += "<div dir=\"";
            written += directionWord(first);
            written += "\" style=\"text-align:";
            written += isRightToLeft(first) ? "right" : "left";
            // A block with no content would collapse to no height, so an empty paragraph gets a
            // line break to keep its line.
            written += "\">" + (content.empty() ? std::string("<br>") : content) + "</div>";
            ++index;
            continue;
        }
        const bool bulleted = first.list.isBullet();
        written += bulleted ? "<ul dir=\"" : "<ol dir=\"";
        written += directionWord(first);
        written += '"';
        // Lists start at 1 by default, so only another first number is written. Later numbers are
        // not written: items 3 and 7 show as 3 and 4.
        if (const auto* number = first.list.numbered(); number && number->value != 1)
            written += " start=\"" + std::to_string(number->value) + '"';
        written += '>';
        // The first item matches itself, so each pass takes at least one paragraph and the outer
        // loop moves on.
        while (index < paragraphs.size() && sameListKind(paragraphs[index].list, first.list)) {
            written += "<li>" + inlineHtml(paragraphs[index]) + "</li>";
            ++index;
        }
        written += bulleted ? "</ul>" : "</ol>";
    }
    return written;
}

std::string RichDoc::htmlDocument() const
{
    return "<html><head><meta charset=\"utf-8\"></head><body>" + html() + "</body></html>";
}

} // namespace zorvi
