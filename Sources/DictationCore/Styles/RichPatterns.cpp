/*
 * Matches links, numbered list marks and backslash escapes by scanning the text from left to
 * right. The link matcher checks one piece after another and gives up at the first that does not
 * fit, leaving the caller to decide what the bracket means. The other functions look at single
 * characters or at the start of the line. ICU is used only to recognise white space in addresses.
 */
#include "Styles/RichPatterns.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

namespace zorvi::RichPatterns {

namespace {

bool isAsciiDigit(char character)
{
    return character >= '0' && character <= '9';
}

// `at` must not lie past the end, or the unsigned subtraction wraps round. Only the text is
// folded, so the word must be given in lower case.
bool matchesIgnoringCase(std::string_view text, std::size_t at, std::string_view lowerWord)
{
    if (text.size() - at < lowerWord.size())
        return false;
    for (std::size_t index = 0; index < lowerWord.size(); ++index) {
        char character = text[at + index];
        if (character >= 'A' && character <= 'Z')
            character = static_cast<char>(character - 'A' + 'a');
        if (character != lowerWord[index])
            return false;
    }
    return true;
}

// The end of the address that starts at `at`: it stops at white space (the
// Unicode White_Space property), a parenthesis, an angle bracket, a quote or a backslash.
std::size_t addressEnd(std::string_view text, std::size_t at)
{
    std::size_t position = at;
    while (position < text.size()) {
        const auto byte = static_cast<unsigned char>(text[position]);
        if (byte < 0x80) {
            if (std::string_view("()<>\"'\\").find(static_cast<char>(byte)) != std::string_view::npos
                || u_isUWhiteSpace(byte))
                break;
            ++position;
            continue;
        }
        // U8_NEXT moves `next` past one whole character and sets a negative scalar for malformed
        // bytes, which are kept as part of the address. Its indexes are 32-bit, so the text must
        // fit that range.
        auto next = static_cast<std::int32_t>(position);
        UChar32 scalar = 0;
        U8_NEXT(text.data(), next, static_cast<std::int32_t>(text.size()), scalar);
        if (scalar >= 0 && u_isUWhiteSpace(scalar))
            break;
        position = static_cast<std::size_t>(next);
    }
    return position;
}

} // namespace

std::optional<LinkMatch> link(std::string_view text, std::size_t at)
{
    if (at >= text.size() || text[at] != '[')
        return std::nullopt;
    std::size_t position = at + 1;
    // Link text ends at the first bracket of either kind, so links do not nest. It also stops at a
    // backslash, so link text holds no escapes.
    while (position < text.size() && std::string_view("[]\\<>\n").find(text[position]) == std::string_view::npos)
        ++position;
    // The position is at most the text's size, so substr does not throw; near the end it gives a
    // shorter piece that fails the comparison.
    if (text.substr(position, 2) != "](")
        return std::nullopt;
    const std::size_t textEnd = position;
    const std::size_t addressStart = position + 2;
    position = addressStart;
    if (!matchesIgnoringCase(text, position, "http"))
        return std::nullopt;
    position += 4;
    // The "s" is optional; in "httpx" it is not found, and the "://" test then fails.
    if (matchesIgnoringCase(text, position, "s"))
        ++position;
    if (text.substr(position, 3) != "://")
        return std::nullopt;
    position += 3;
    const std::size_t end = addressEnd(text, position);
    // At least one address character must follow "://".
    if (end == position)
        return std::nullopt;
    std::string address(text.substr(addressStart, end - addressStart));
    position = end;
    // A title must be closed by a quote right before the parenthesis. It is skipped and not
    // returned, so it is lost when the link is written again.
    if (text.substr(position, 2) == " \"") {
        position += 2;
        while (position < text.size() && std::string_view("\"<>\n").find(text[position]) == std::string_view::npos)
            ++position;
        if (position >= text.size() || text[position] != '"')
            return std::nullopt;
        ++position;
    }
    if (position >= text.size() || text[position] != ')')
        return std::nullopt;
    return LinkMatch {textEnd, std::move(address), position + 1};
}

std::optional<NumberMatch> numbered(std::string_view text)
{
    std::size_t digits = 0;
    while (digits < text.size() && isAsciiDigit(text[digits]))
        ++digits;
    // Nine digits give at most 999999999, so the sum below cannot overflow. For "12. x" the full
    // stop is at 2 and the content begins at 4.
    if (digits < 1 || digits > 9 || text.substr(digits, 2) != ". ")
        return std::nullopt;
    std::int64_t number = 0;
    for (std::size_t index = 0; index < digits; ++index)
        number = number * 10 + (text[index] - '0');
    return NumberMatch {number, digits, digits + 2};
}

bool hasEscapedBracket(std::string_view text)
{
    // The loop stops one short of the end, since a last backslash has nothing after it to escape.
    for (std::size_t position = 0; position + 1 < text.size(); ++position) {
        if (text[position] == '\\' && std::string_view("[]()<>:").find(text[position + 1]) != std::string_view::npos)
            return true;
    }
    return false;
}

// The hyphen and the full stop must stay in this set, because RichDoc::markdown escapes them in
// lines that look like list items. Brackets are not in it, so a backslash before one stays in the
// text.
bool isEscapable(char character)
{
    return std::string_view("\\*-._#+!`~|").find(character) != std::string_view::npos;
}

} // namespace zorvi::RichPatterns
