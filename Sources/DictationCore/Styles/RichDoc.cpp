/*
 * Converts between the markdown dialect and paragraphs of runs, and flattens a document to plain
 * text. Reading sanitizes the text, cuts it into lines, takes a list mark off the front of each
 * line and lets a small state machine split the rest into runs. Writing goes the other way: the
 * runs become a line, a line that only looks like a list item is escaped, and the real list mark
 * goes in front. The escapes written here have to be ones the reader undoes, so a change on one
 * side needs its match on the other.
 */
#include "Styles/RichDoc.h"

#include "Styles/RichPatterns.h"
#include "Support/Overloaded.h"
#include "Text/Unicode.h"

namespace zorvi {

namespace {

// The runs of one line's content. Markers toggle and are never paired: an
// unclosed one formats the rest of the line, across the end of a link too.
std::vector<RichRun> inlineRuns(std::string_view content)
{
    RichParagraph paragraph;
    std::string pending;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> link;
    // npos while no link is open.
    std::size_t linkTextEnd = std::string_view::npos;
    // Just past the link's closing parenthesis, where reading resumes; it has a meaning only while
    // linkTextEnd is set.
    std::size_t linkEnd = 0;
    // Taking the pending text leaves it empty for the next span. Calling this with nothing pending
    // is harmless, because append drops an empty run.
    auto emit = [&] { paragraph.append({std::exchange(pending, {}), bold, italic, link}); };

    std::size_t position = 0;
    while (position < content.size()) {
        // Tested first, so that "](" and the address are jumped over and not read as text. The
        // position cannot skip past this point: link text holds no backslash, and a row of
        // asterisks stops at the bracket.
        if (position == linkTextEnd) {
            emit();
            link.reset();
            linkTextEnd = std::string_view::npos;
            position = linkEnd;
            continue;
        }
        const char character = content[position];
        // A backslash before any other character, or at the end of the line, falls through and
        // stays as text.
        if (character == '\\' && position + 1 < content.size() && RichPatterns::isEscapable(content[position + 1])) {
            pending += content[position + 1];
            position += 2;
            continue;
        }
        // When no link matches here, the bracket falls through and is kept as a literal character.
        if (character == '[' && !link) {
            if (auto match = RichPatterns::link(content, position)) {
                emit();
                link = std::move(match->address);
                linkTextEnd = match->textEnd;
                linkEnd = match->end;
                ++position;
                continue;
            }
        }
        // One asterisk toggles italic, two toggle bold, three toggle both. Four are read as three
        // and then one, so italic flips twice and only bold has changed.
        if (character == '*') {
            std::size_t count = 1;
            while (count < 3 && position + count < content.size() && content[position + count] == '*')
                ++count;
            // The text collected so far stood before the marker, so it is emitted before the flags
            // change.
            emit();
            if (count != 2)
                italic = !italic;
            if (count >= 2)
                bold = !bold;
            position += count;
            continue;
        }
        pending += character;
        ++position;
    }
    emit();
    // The move is needed because a member of a local object is otherwise copied on return.
    return std::move(paragraph.runs);
}

// The caller passes which flags change, not which are on. Going from bold to italic changes both
// and gives "***", which the reader takes as bold off and italic on.
std::string_view marks(bool bold, bool italic)
{
    if (bold && italic)
        return "***";
    if (bold)
        return "**";
    return italic ? "*" : "";
}

// The text "a*b" is written as "a\*b", and inlineRuns turns that back into a literal asterisk.
std::string escapedText(std::string_view text)
{
    std::string escaped;
    for (char character : text) {
        if (character == '\\' || character == '*')
            escaped += '\\';
        escaped += character;
    }
    return escaped;
}

// Formatting is closed before a link's "](" and literal markers are escaped,
// so that the reader meets every marker in the state it was written in.
std::string inlineMarkdown(const std::vector<RichRun>& runs)
{
    std::string written;
    bool bold = false;
    bool italic = false;
    std::optional<std::string> link;
    for (const RichRun& run : runs) {
        // Markers around no text would run together: an empty bold run between "a" and "b" would
        // give "a****b", which reads back with "b" in bold.
        if (run.text.empty())
            continue;
        // The old link is closed before the new one opens. Both flags are cleared because the
        // closing markers have just switched them off for the reader, so the next run writes its
        // own markers again.
        if (run.link != link) {
            if (link) {
                written += marks(bold, italic);
                written += "](" + *link + ")";
                bold = false;
                italic = false;
            }
            if (run.link)
                written += '[';
            link = run.link;
        }
        // These come after the "[", so formatting that starts with a link opens inside its text,
        // as in "[**b**](address)".
        written += marks(bold != run.bold, italic != run.italic);
        written += escapedText(run.text);
        bold = run.bold;
        italic = run.italic;
    }
    written += marks(bold, italic);
    if (link)
        written += "](" + *link + ")";
    return written;
}

// These are the marks parse looks for at the start of a line. A number reads back only from 0 to
// 999999999, because RichPatterns::numbered takes at most nine digits.
std::string listMark(const RichList& list)
{
    return std::visit(Overloaded {
                          [](const RichList::Number& number) { return std::to_string(number.value) + ". "; },
                          [](const RichList::None&) { return std::string(); },
                          [](const RichList::Bullet&) { return std::string("- "); },
                      },
        list.kind);
}

} // namespace

std::vector<std::string> RichDoc::lines(std::string_view text)
{
    // Starting with one empty line keeps back() valid. The text "a\r\nb\n" gives "a", "b" and a
    // last empty line.
    std::vector<std::string> lines(1);
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char character = text[position];
        if (character == '\r' || character == '\n') {
            if (character == '\r' && position + 1 < text.size() && text[position + 1] == '\n')
                ++position;
            lines.emplace_back();
            continue;
        }
        lines.back() += character;
    }
    return lines;
}

RichDoc RichDoc::plain(std::string_view text)
{
    RichDoc doc;
    for (std::string& line : lines(Unicode::sanitized(text))) {
        RichParagraph paragraph;
        // For an empty line append drops the run, which leaves a paragraph without runs that still
        // counts as a line.
        paragraph.append({std::move(line), false, false, std::nullopt});
        doc.paragraphs.push_back(std::move(paragraph));
    }
    return doc;
}

RichDoc RichDoc::parse(std::string_view markdown)
{
    RichDoc doc;
    for (const std::string& line : lines(Unicode::sanitized(markdown))) {
        const std::string_view whole(line);
        RichParagraph paragraph;
        std::string_view content = whole;
        // A list mark counts only at the very start of the line. An escaped one such as "\- x"
        // does not match here, and inlineRuns later removes its backslash.
        if (whole.starts_with("- ")) {
            paragraph.list = RichList::bullet();
            content = whole.substr(2);
        } else if (auto number = RichPatterns::numbered(whole)) {
            paragraph.list = RichList::number(number->number);
            // For "12. x" the number is 12 and the content starts at position 4.
            content = whole.substr(number->end);
        }
        paragraph.runs = inlineRuns(content);
        doc.paragraphs.push_back(std::move(paragraph));
    }
    return doc;
}

// List items without text count as empty too, and so does a document with no paragraphs.
bool RichDoc::isEmpty() const
{
    for (const RichParagraph& paragraph : paragraphs) {
        if (!paragraph.runs.empty())
            return false;
    }
    return true;
}

bool RichDoc::hasFormatting() const
{
    for (const RichParagraph& paragraph : paragraphs) {
        if (!paragraph.list.isNone())
            return true;
        for (const RichRun& run : paragraph.runs) {
            if (run.bold || run.italic || run.link)
                return true;
        }
    }
    return false;
}

std::string RichDoc::markdown() const
{
    std::string written;
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        const RichParagraph& paragraph = paragraphs[index];
        if (index > 0)
            written += '\n';
        std::string line = inlineMarkdown(paragraph.runs);
        // A plain paragraph that would read as a list item is escaped.
        if (paragraph.list.isNone()) {
            // The finished line is tested, since that is what the reader will see: "- x" becomes
            // "\- x" and "1. x" becomes "1\. x". The real list mark is added only afterwards, so
            // it is not escaped.
            if (line.starts_with("- "))
                line.insert(0, 1, '\\');
            else if (auto number = RichPatterns::numbered(line))
                line.insert(number->dot, 1, '\\');
        }
        written += listMark(paragraph.list);
        written += line;
    }
    return written;
}

std::string RichDoc::plainText() const
{
    std::string written;
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        if (index > 0)
            written += '\n';
        written += listMark(paragraphs[index].list);
        // Grouping by link puts the address once after the whole link text, even when bold or
        // italic changes inside it. A link whose text is its own address is written just once.
        for (const RichParagraph::LinkGroup& group : paragraphs[index].linkGroups()) {
            std::string text;
            for (const RichRun& run : group.runs)
                text += run.text;
            if (group.link && text != *group.link)
                written += text + ": " + *group.link;
            else if (group.link)
                written += *group.link;
            else
                written += text;
        }
    }
    return written;
}

} // namespace zorvi
