/*
 * Splits the name into words at whitespace and newlines and builds the initials from their first
 * characters, turning to the trimmed e-mail when the name has no word. Text is handled by
 * grapheme, so a letter keeps its combining marks.
 */
#include "Profile/AccountInitials.h"

#include "Text/Unicode.h"

#include <string_view>
#include <vector>

namespace zorvi::AccountInitials {

namespace {

bool separates(std::string_view grapheme)
{
    const char32_t scalar = Unicode::firstScalar(grapheme);
    return Unicode::isWhitespace(scalar) || Unicode::isNewline(scalar);
}

// The first character of every word of the text.
std::vector<std::string_view> wordStarts(std::string_view text)
{
    // These views point into the text passed in, which must outlive them; make keeps its copy of
    // the name in a local for that.
    std::vector<std::string_view> starts;
    bool inWord = false;
    for (std::string_view grapheme : Unicode::graphemes(text)) {
        if (separates(grapheme)) {
            inWord = false;
        } else if (!inWord) {
            starts.push_back(grapheme);
            inWord = true;
        }
    }
    return starts;
}

bool isAscii(std::string_view character)
{
    return character.size() == 1 && static_cast<unsigned char>(character.front()) < 0x80;
}

} // namespace

std::optional<std::string> make(const std::optional<std::string>& name, const std::optional<std::string>& email)
{
    const std::string words = name.value_or("");
    const auto starts = wordStarts(words);
    if (!starts.empty()) {
        const std::string_view first = starts.front();
        // "north star hill" gives "NH", while "école north" gives "É" alone.
        if (!isAscii(first) || starts.size() == 1)
            return Unicode::uppercased(first);
        std::string initials(first);
        initials += starts.back();
        return Unicode::uppercased(initials);
    }
    if (!email)
        return std::nullopt;
    const std::string trimmed = Unicode::trimWhitespace(*email);
    const auto characters = Unicode::graphemes(trimmed);
    // An address that is blank or starts with "@" has no usable letter, so there are no initials.
    if (characters.empty() || characters.front() == "@")
        return std::nullopt;
    return Unicode::uppercased(characters.front());
}

} // namespace zorvi::AccountInitials
