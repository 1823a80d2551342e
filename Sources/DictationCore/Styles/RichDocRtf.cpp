/*
 * Writes a document as RTF made only of ASCII characters. Each paragraph begins with its own
 * direction and alignment, followed by the list mark as text and then its link groups, with linked
 * ones wrapped in a hyperlink field. Text and addresses go through escapeRTF, which breaks them
 * into UTF-16 units, while the list marks are already written in RTF form.
 */
#include "Styles/RichDoc.h"

#include "Support/Overloaded.h"
#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <cstdint>

namespace zorvi {

namespace {

// One font, Helvetica, and colour 1 for links.
constexpr std::string_view rtfHeader
    = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Helvetica;}}"
      "{\\colortbl;\\red0\\green102\\blue204;}\n";

void appendUnit(std::string& written, std::uint16_t unit)
{
    if (unit == '\t') {
        written += "\\tab ";
    } else if (unit == '\n') {
        written += "\\line ";
    } else if (unit == '\\' || unit == '{' || unit == '}') {
        written += '\\';
        written += static_cast<char>(unit);
    } else if (unit >= 32 && unit <= 126) {
        written += static_cast<char>(unit);
    } else {
        // RTF's \u takes a signed 16-bit value; "?" is what readers without Unicode show.
        written += "\\u" + std::to_string(static_cast<std::int16_t>(unit)) + '?';
    }
}

std::string rtfRuns(const std::vector<RichRun>& runs)
{
    std::string written;
    for (const RichRun& run : runs) {
        if (!run.bold && !run.italic) {
            written += RichDoc::escapeRTF(run.text);
            continue;
        }
        // The braces limit bold and italic to this run, so neither has to be switched off. The
        // space before the text ends the last control word.
        written += '{';
        if (run.bold)
            written += "\\b";
        if (run.italic)
            written += "\\i";
        written += ' ' + RichDoc::escapeRTF(run.text) + '}';
    }
    return written;
}

// The result is not escaped afterwards, so the bullet, U+2022, is written directly as its escape
// with decimal 8226.
std::string rtfListMark(const RichList& list)
{
    return std::visit(Overloaded {
                          [](const RichList::Number& number) { return std::to_string(number.value) + ". "; },
                          [](const RichList::None&) { return std::string(); },
                          [](const RichList::Bullet&) { return std::string("\\u8226? "); },
                      },
        list.kind);
}

} // namespace

std::string RichDoc::escapeRTF(std::string_view text)
{
    std::string written;
    written.reserve(text.size());
    Unicode::walkScalars(text, [&](char32_t scalar, std::size_t, std::size_t) {
        // Characters above U+FFFF need a surrogate pair. U+1F600 has offset 0xF600, which gives
        // 0xD83D and 0xDE00, written as the signed values -10179 and -8704.
        if (scalar >= 0x10000) {
            const char32_t offset = scalar - 0x10000;
            appendUnit(written, static_cast<std::uint16_t>(0xD800 + (offset >> 10)));
            appendUnit(written, static_cast<std::uint16_t>(0xDC00 + (offset & 0x3FF)));
        } else {
            appendUnit(written, static_cast<std::uint16_t>(scalar));
        }
        return true;
    });
    return written;
}

std::string RichDoc::rtf() const
{
    std::string written(rtfHeader);
    for (std::size_t index = 0; index < paragraphs.size(); ++index) {
        const RichParagraph& paragraph = paragraphs[index];
        // "\pard" resets the paragraph settings, so the direction and alignment of the previous
        // paragraph do not carry over. "\fs24" counts half points, which makes 12 points.
        written += BidiText::naturalDirection(paragraph.text()) == TextDirection::rightToLeft
            ? "\\pard\\rtlpar\\qr\\f0\\fs24\\rtlch "
            : "\\pard\\ltrpar\\ql\\f0\\fs24 ";
        written += rtfListMark(paragraph.list);
        for (const RichParagraph::LinkGroup& group : paragraph.linkGroups()) {
            if (!group.link) {
                written += rtfRuns(group.runs);
                continue;
            }
            // The first inner group holds the target and the second the visible text. Underline
            // and colour sit in a group of their own, so the three closing braces end that group,
            // the result and the field.
            written += "{\\field{\\*\\fldinst{HYPERLINK \"" + escapeRTF(*group.link) + "\"}}{\\fldrslt{\\ul\\cf1 ";
            written += rtfRuns(group.runs);
            written += "}}}";
        }
        // "\par" is written only between paragraphs, so no empty one follows the last.
        written += index + 1 < paragraphs.size() ? "\\par\n" : "\n";
    }
    written += '}';
    return written;
}

} // namespace zorvi
