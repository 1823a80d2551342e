/*
 * Rebuilds a dictated text as a formatted document by finding the plain texts of snippets in it.
 * The sources are sorted by length, then a cursor moves through the text: what lies before the
 * nearest match is added plain, and the match is added from its parsed markdown. The helpers
 * append to the last paragraph, so the document must have one before they are called.
 */
#include "Styles/RichPaste.h"

#include "Support/Overloaded.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi {

namespace {

// The first line continues the last paragraph; each further line starts a plain one.
void addPlainText(RichDoc& doc, std::string_view text)
{
    // An empty text gives one empty line, whose run append drops, so the document stays unchanged.
    const std::vector<std::string> lines = RichDoc::lines(text);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        if (index > 0)
            doc.paragraphs.push_back({RichList::none(), {}});
        doc.paragraphs.back().append({lines[index], false, false, std::nullopt});
    }
}

std::string pastedListMark(const RichList& list)
{
    return std::visit(Overloaded {
                          [](const RichList::Number& number) { return std::to_string(number.value) + ". "; },
                          [](const RichList::None&) { return std::string(); },
                          [](const RichList::Bullet&) { return std::string("- "); },
                      },
        list.kind);
}

// A snippet's first paragraph stays on the line it was spoken on; only at the
// start of an empty line does it bring its list kind along.
void addRichContent(RichDoc& doc, const RichDoc& content)
{
    for (std::size_t index = 0; index < content.paragraphs.size(); ++index) {
        const RichParagraph& paragraph = content.paragraphs[index];
        // After "Buy " a snippet starting with the bullet "milk" continues the line as "Buy -
        // milk", with the mark as plain text. On an empty plain line the paragraph becomes a real
        // bullet instead.
        if (index == 0) {
            RichParagraph& last = doc.paragraphs.back();
            if (last.runs.empty() && last.list.isNone())
                last.list = paragraph.list;
            else
                last.append({pastedListMark(paragraph.list), false, false, std::nullopt});
        } else {
            doc.paragraphs.push_back({paragraph.list, {}});
        }
        for (const RichRun& run : paragraph.runs)
            doc.paragraphs.back().append(run);
    }
}

// The length is in UTF-16 units and serves only to order the sources.
struct PasteSource {
    std::string plain;
    std::string rich;
    std::size_t length {0};
};

} // namespace

std::optional<RichDoc> RichPaste::compose(std::string_view rawText, const std::vector<RichSnippetSource>& snippets)
{
    const std::string text = Unicode::sanitized(rawText);
    std::vector<PasteSource> sources;
    for (const RichSnippetSource& snippet : snippets) {
        std::string plain = Unicode::sanitized(snippet.plain);
        // An empty needle would match at the cursor without moving it, and the search loop would
        // not end.
        if (plain.empty())
            continue;
        const std::size_t length = Unicode::utf16Length(plain);
        sources.push_back({std::move(plain), snippet.rich, length});
    }
    if (sources.empty() || text.empty())
        return std::nullopt;
    // Longer texts come first, and the stable sort keeps the caller's order among equal lengths.
    std::stable_sort(sources.begin(), sources.end(),
        [](const PasteSource& left, const PasteSource& right) { return left.length > right.length; });

    RichDoc doc;
    doc.paragraphs.push_back({RichList::none(), {}});
    bool placed = false;
    std::size_t cursor = 0;
    // Valid UTF-8 needles only match at character boundaries, so comparing
    // bytes finds the same places as comparing UTF-16 units.
    while (cursor < text.size()) {
        const PasteSource* found = nullptr;
        std::size_t foundAt = std::string::npos;
        for (const PasteSource& source : sources) {
            const std::size_t at = text.find(source.plain, cursor);
            // The strict comparison keeps the earlier source on a tie, so at the same place "New
            // York" wins over "New". A failed search returns npos, which is not less than npos, so
            // it selects nothing.
            if (at < foundAt) {
                found = &source;
                foundAt = at;
            }
        }
        if (!found)
            break;
        addPlainText(doc, std::string_view(text).substr(cursor, foundAt - cursor));
        const RichDoc content = RichDoc::parse(found->rich);
        // Formatting is applied only if it leaves the wording as dictated; otherwise the plain
        // text goes in and does not count as placed.
        if (content.plainText() == found->plain) {
            addRichContent(doc, content);
            placed = true;
        } else {
            addPlainText(doc, found->plain);
        }
        // The search resumes behind the match even when it stayed plain, so matches do not
        // overlap.
        cursor = foundAt + found->plain.size();
    }
    if (!placed)
        return std::nullopt;
    addPlainText(doc, std::string_view(text).substr(cursor));
    return doc;
}

} // namespace zorvi
