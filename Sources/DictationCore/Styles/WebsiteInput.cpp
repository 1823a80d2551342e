#include "Styles/WebsiteInput.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <vector>

namespace zorvi::WebsiteInput {

namespace {

constexpr std::size_t maxHostLength = 253;
constexpr std::size_t maxLabelLength = 63;

// Lower-case letters suffice because normalize lower-cases the text before any check.
bool isLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

bool isLabelCharacter(char c)
{
    return isLetter(c) || (c >= '0' && c <= '9') || c == '-';
}

bool dropPrefix(std::string& text, std::string_view prefix)
{
    if (!text.starts_with(prefix))
        return false;
    text.erase(0, prefix.size());
    return true;
}

// Empty pieces are kept, so "a..b" yields an empty middle label that validLabel refuses. The views
// point into the host's own storage, which must stay unchanged while they are used.
std::vector<std::string_view> labels(std::string_view host)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t dot = host.find('.'); dot != std::string_view::npos; dot = host.find('.', start)) {
        pieces.push_back(host.substr(start, dot - start));
        start = dot + 1;
    }
    pieces.push_back(host.substr(start));
    return pieces;
}

bool validLabel(std::string_view label)
{
    return !label.empty() && label.size() <= maxLabelLength && std::ranges::all_of(label, isLabelCharacter)
        && label.front() != '-' && label.back() != '-';
}

} // namespace

std::optional<std::string> normalize(std::string_view typed)
{
    std::string text = Unicode::lowercased(Unicode::trimWhitespaceAndNewlines(typed));
    if (!dropPrefix(text, "https://"))
        dropPrefix(text, "http://");
    dropPrefix(text, "www.");
    if (const auto slash = text.find('/'); slash != std::string::npos)
        text.erase(slash);
    // Counted in user-perceived characters; an accepted host is ASCII anyway.
    if (text.empty() || Unicode::graphemeCount(text) > maxHostLength)
        return std::nullopt;
    const std::vector<std::string_view> pieces = labels(text);
    if (pieces.size() < 2 || !std::ranges::all_of(pieces, validLabel))
        return std::nullopt;
    const std::string_view topLevel = pieces.back();
    if (topLevel.size() < 2 || !std::ranges::all_of(topLevel, isLetter))
        return std::nullopt;
    return text;
}

} // namespace zorvi::WebsiteInput
