/*
 * Walks text one UTF-8 sequence at a time and replaces what could disturb a log with a visible
 * escape. Both public functions take the same two steps at each position: measure the sequence,
 * then ask for its escape. Because they share these helpers, the test and the rewriting agree on
 * what needs escaping.
 */
#include "Support/LogLine.h"

#include <cstdint>

namespace zorvi {

namespace {

// The length of the well-formed UTF-8 sequence at `at`, or 0 when the byte there
// does not begin one.
std::size_t sequenceLength(std::string_view text, std::size_t at)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    // Bounds of the second byte, the only one whose range depends on the lead. After E0 a byte
    // below A0, and after F0 one below 90, would be an overlong form; after ED one above 9F would
    // be a surrogate; after F4 one above 8F would lie beyond U+10FFFF.
    std::uint8_t low = 0x80;
    std::uint8_t high = 0xBF;
    // C0 and C1 could only begin overlong forms of ASCII, so the two-byte leads start at C2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the text is invalid, and this check keeps the reads below
    // within the text.
    if (at + length > text.size())
        return 0;
    if (byte(at + 1) < low || byte(at + 1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF)
            return 0;
    return length;
}

// The escape for the sequence of `length` bytes at `at`, or empty when it is written as it is.
std::string_view escapeFor(std::string_view text, std::size_t at, std::size_t length, char (&buffer)[8])
{
    static constexpr char hex[] = "0123456789abcdef";
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
    // Writes the digits highest first: kind 'x', value 0x1B and two digits give \x1b. Four digits
    // fill six of the buffer's eight bytes. The view points into `buffer`, so it must be used
    // before the next call overwrites it.
    const auto hexEscape = [&](char kind, std::uint32_t value, int digits) {
        buffer[0] = '\\';
        buffer[1] = kind;
        for (int i = 0; i < digits; ++i)
            buffer[2 + i] = hex[(value >> (4 * (digits - 1 - i))) & 0xF];
        return std::string_view(buffer, static_cast<std::size_t>(2 + digits));
    };
    if (length == 0)
        return hexEscape('x', byte(0), 2);
    if (length == 1) {
        switch (byte(0)) {
        case '\n':
            return "\\n";
        case '\r':
            return "\\r";
        case '\t':
            return "\\t";
        default:
            break;
        }
        if (byte(0) < 0x20 || byte(0) == 0x7F)
            return hexEscape('x', byte(0), 2);
        return {};
    }
    // C1 controls (U+0080–U+009F), among them the next-line mark U+0085.
    if (length == 2 && byte(0) == 0xC2 && byte(1) < 0xA0)
        return hexEscape('u', byte(1), 4);
    // U+2028 LINE SEPARATOR and U+2029 PARAGRAPH SEPARATOR.
    if (length == 3 && byte(0) == 0xE2 && byte(1) == 0x80 && (byte(2) == 0xA8 || byte(2) == 0xA9))
        return hexEscape('u', 0x2000u | (byte(2) & 0x3Fu), 4);
    return {};
}

} // namespace

bool needsLogEscapes(std::string_view text)
{
    char buffer[8];
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        if (!escapeFor(text, at, length, buffer).empty())
            return true;
        // An invalid byte is stepped over alone, so that a valid character right after it is still
        // recognised.
        at += length == 0 ? 1 : length;
    }
    return false;
}

std::string logLine(std::string_view text)
{
    std::string line;
    line.reserve(text.size());
    char buffer[8];
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = sequenceLength(text, at);
        const std::string_view escape = escapeFor(text, at, length, buffer);
        const std::size_t step = length == 0 ? 1 : length;
        if (escape.empty())
            line.append(text.substr(at, step));
        else
            line.append(escape);
        at += step;
    }
    return line;
}

} // namespace zorvi
