/*
 * Converts between a rich document and the editor's flat styled text. Going out, paragraphs become
 * lines joined by line feeds, list marks become plain characters and run formatting becomes
 * attributes. Coming back, the text is cut into lines, a leading mark is recognised and removed,
 * and the remaining spans become runs. The list kind therefore travels only in the visible
 * characters, while bold, italic and link travel only in attributes.
 */
#include "Styles/RichAttributed.h"

#include "Styles/RichPatterns.h"
#include "Support/Overloaded.h"

namespace zorvi {

namespace {

std::string attributedListMark(const RichList& list)
{
    return std::visit(Overloaded {
                          [](const RichList::Number& number) { return std::to_string(number.value) + ". "; },
                          [](const RichList::None&) { return std::string(); },
                          [](const RichList::Bullet&) { return std::string(RichAttributed::bulletMark); },
                      },
        list.kind);
}

bool isAttributeTrue(const AttributedString::Attributes& attributes, std::string_view key)
{
    const auto found = attributes.find(std::string(key));
    // Only a bool true counts: a missing key, false, or a value of another type such as the text
    // "true" reads as unset.
    return found != attributes.end() && found->second == AttributedString::Value(true);
}

// Accepts the address as text or as a Url; a value of another type counts as no link.
std::optional<std::string> attributedLink(const AttributedString::Attributes& attributes)
{
    const auto found = attributes.find(std::string(RichAttributed::link));
    if (found == attributes.end())
        return std::nullopt;
    if (const auto* text = std::get_if<std::string>(&found->second))
        return *text;
    if (const auto* url = std::get_if<AttributedString::Url>(&found->second))
        return url->absolute;
    return std::nullopt;
}

// One line of the editor's text: its spans, cut at the line feeds.
using AttributedLine = std::vector<AttributedString::Span>;

std::vector<AttributedLine> attributedLines(const AttributedString& text)
{
    // Starting with one empty line makes empty text one empty paragraph, and "a\n" two lines, the
    // second one empty.
    std::vector<AttributedLine> lines(1);
    for (const AttributedString::Span& span : text.spans) {
        std::size_t start = 0;
        while (true) {
            const std::size_t feed = span.text.find('\n', start);
            const std::size_t end = feed == std::string::npos ? span.text.size() : feed;
            if (end > start)
                lines.back().push_back({span.text.substr(start, end - start), span.attributes});
            if (feed == std::string::npos)
                break;
            lines.emplace_back();
            start = feed + 1;
        }
    }
    return lines;
}

RichParagraph paragraphOf(const AttributedLine& line)
{
    // A mark may be spread over several spans, so it is looked for in the joined line.
    std::string whole;
    for (const AttributedString::Span& span : line)
        whole += span.text;

    RichParagraph paragraph;
    // The mark ends in an ASCII space, so skipping its bytes never cuts a character.
    std::size_t skip = 0;
    if (whole.starts_with(RichAttributed::bulletMark)) {
        paragraph.list = RichList::bullet();
        skip = RichAttributed::bulletMark.size();
    } else if (const auto number = RichPatterns::numbered(whole)) {
        paragraph.list = RichList::number(number->number);
        skip = number->end;
    }
    for (const AttributedString::Span& span : line) {
        // Consumes the mark across span boundaries: with "12. ab" split into "12" and ". ab", a
        // skip of 4 drops the first span, and the 2 left over cut the second to "ab".
        if (skip >= span.text.size()) {
            skip -= span.text.size();
            continue;
        }
        paragraph.append({span.text.substr(skip), isAttributeTrue(span.attributes, RichAttributed::bold),
            isAttributeTrue(span.attributes, RichAttributed::italic), attributedLink(span.attributes)});
        skip = 0;
    }
    return paragraph;
}

} // namespace

AttributedString RichAttributed::string(const RichDoc& doc)
{
    AttributedString text;
    for (std::size_t index = 0; index < doc.paragraphs.size(); ++index) {
        const RichParagraph& paragraph = doc.paragraphs[index];
        if (index > 0)
            text.append("\n");
        // Added without attributes, so the mark stays unstyled; the empty mark of a plain
        // paragraph adds nothing.
        text.append(attributedListMark(paragraph.list));
        for (const RichRun& run : paragraph.runs) {
            AttributedString::Attributes attributes;
            if (run.bold)
                attributes.emplace(bold, true);
            if (run.italic)
                attributes.emplace(italic, true);
            if (run.link)
                attributes.emplace(link, *run.link);
            text.append(run.text, std::move(attributes));
        }
    }
    return text;
}

RichDoc RichAttributed::doc(const AttributedString& text)
{
    RichDoc doc;
    for (const AttributedLine& line : attributedLines(text))
        doc.paragraphs.push_back(paragraphOf(line));
    return doc;
}

} // namespace zorvi
