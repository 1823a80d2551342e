/*
 * Builds the plain, RTF and HTML forms of a transcript for pasting. The text is cut into lines
 * once, and a single loop then grows both rich forms side by side, opening each paragraph in the
 * direction BidiText finds for that line. Each format has its own escaping. Text that is not valid
 * UTF-8 yields no RTF, but still yields HTML from sanitized lines.
 */
#include "HomeHistory/TranscriptForms.h"

#include "Text/BidiText.h"
#include "Text/Unicode.h"

#include <cstdint>
#include <vector>

namespace zorvi {

namespace {

// There is at least one line in the result: empty text gives one empty line, and "a\n" gives "a"
// and an empty line. A CR with no LF after it stays inside its line.
std::vector<std::string> transcriptLines(std::string_view text)
{
    std::string unified;
    unified.reserve(text.size());
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\r' && index + 1 < text.size() && text[index + 1] == '\n')
            continue;
        unified.push_back(text[index]);
    }
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = unified.find('\n', start);
        lines.push_back(unified.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

// RTF keeps to 7-bit text: everything else goes as UTF-16 units in \u with an ASCII stand-in.
void appendRtfText(std::string& out, std::string_view line)
{
    for (const char32_t scalar : Unicode::scalars(line)) {
        if (scalar == '\\' || scalar == '{' || scalar == '}') {
            out.push_back('\\');
            out.push_back(static_cast<char>(scalar));
        } else if (scalar == '\t') {
            out += "\\tab ";
        } else if (scalar >= 0x20 && scalar < 0x80) {
            out.push_back(static_cast<char>(scalar));
        } else if (scalar < 0x20) {
            // Control characters are dropped, among them a lone CR that transcriptLines left in
            // place.
            continue;
        } else {
            auto unit = [&out](std::uint32_t value) {
                // RTF reads \u as a signed 16-bit number.
                out += "\\u" + std::to_string(static_cast<std::int16_t>(static_cast<std::uint16_t>(value))) + "?";
            };
            if (scalar < 0x10000) {
                unit(scalar);
            } else {
                const std::uint32_t offset = scalar - 0x10000;
                unit(0xD800 + (offset >> 10));
                unit(0xDC00 + (offset & 0x3FF));
            }
        }
    }
}

// Working byte by byte is enough, since the bytes of a multi-byte UTF-8 character never equal an
// ASCII character.
void appendHtmlText(std::string& out, std::string_view line)
{
    for (const char c : line) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
}

} // namespace

TranscriptForms TranscriptForms::of(std::string_view text)
{
    TranscriptForms forms;
    forms.plain = std::string(text);
    const std::vector<std::string> lines = transcriptLines(text);

    // Checked over the whole text, so one bad byte anywhere withholds the RTF for every line.
    const bool convertible = Unicode::isValidUtf8(text);
    std::string rtf = "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0{\\fonttbl{\\f0\\fnil Helvetica;}}\n";
    std::string html = "<meta charset=\"utf-8\">";
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string& line = lines[index];
        const bool rightToLeft = BidiText::naturalDirection(line) == TextDirection::rightToLeft;
        rtf += rightToLeft ? "\\pard\\rtlpar\\qr\\rtlch " : "\\pard\\ltrpar\\ql\\ltrch ";
        if (convertible)
            appendRtfText(rtf, line);
        // \par goes between lines only, so the last line adds no empty paragraph after it.
        if (index + 1 < lines.size())
            rtf += "\\par\n";
        html += rightToLeft ? "<div dir=\"rtl\" style=\"text-align: right;\">"
                            : "<div dir=\"ltr\" style=\"text-align: left;\">";
        // An empty div would collapse to no height, so a blank line needs the break to stay
        // visible.
        if (line.empty())
            html += "<br>";
        else
            appendHtmlText(html, convertible ? line : Unicode::sanitized(line));
        html += "</div>";
    }
    rtf += "}";
    if (convertible)
        forms.rtf = std::move(rtf);
    forms.html = std::move(html);
    return forms;
}

} // namespace zorvi
