/*
 * Takes addresses and query strings apart, and builds escaped text and paths. Splitting cuts at
 * the delimiters first and decodes the pieces afterwards, so an escaped delimiter stays data. The
 * query leaves split() undecoded, ready for queryItems(), which works in the same order. A
 * malformed escape in a piece being decoded makes the whole call return nothing.
 */
#include "Support/Url.h"

#include "Support/HexDigit.h"

#include <cctype>

namespace zorvi::Url {

namespace {

bool isSchemeChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
}

// Cuts after the last "@", then before the first ":", so "u@host:80" gives "host". A bracketed
// host holds colons of its own and is cut after "]" instead, brackets kept; without a closing
// bracket the whole remainder is taken.
std::string hostOf(std::string_view authority)
{
    if (auto at = authority.rfind('@'); at != std::string_view::npos)
        authority.remove_prefix(at + 1);
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        return std::string(authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1));
    }
    return std::string(authority.substr(0, authority.find(':')));
}

} // namespace

std::optional<Parts> split(std::string_view url)
{
    auto colon = url.find(':');
    // An empty text has no colon and stops here before front() is read.
    if (colon == 0 || colon == std::string_view::npos || !std::isalpha(static_cast<unsigned char>(url.front())))
        return std::nullopt;
    for (char c : url.substr(0, colon)) {
        if (!isSchemeChar(c))
            return std::nullopt;
    }

    Parts parts;
    parts.scheme = std::string(url.substr(0, colon));
    std::string_view rest = url.substr(colon + 1);
    // The fragment goes first, so that a "?" inside it is not taken for the start of the query.
    if (auto hash = rest.find('#'); hash != std::string_view::npos)
        rest = rest.substr(0, hash);
    if (rest.substr(0, 2) == "//") {
        rest.remove_prefix(2);
        auto end = rest.find_first_of("/?");
        auto host = percentDecode(hostOf(rest.substr(0, end)));
        if (!host)
            return std::nullopt;
        parts.host = *host;
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end);
    }
    auto question = rest.find('?');
    auto path = percentDecode(rest.substr(0, question));
    if (!path)
        return std::nullopt;
    parts.path = *path;
    // A bare trailing "?" gives a present but empty query. Escapes in the query are not checked
    // here.
    if (question != std::string_view::npos)
        parts.query = std::string(rest.substr(question + 1));
    return parts;
}

std::string percentEncode(std::string_view text, std::string_view kept)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        if (kept.find(c) != std::string_view::npos) {
            encoded.push_back(c);
            continue;
        }
        // Unsigned, so that bytes from 0x80 up give a table index of 0 to 15: 0xC3 becomes "%C3".
        const auto byte = static_cast<unsigned char>(c);
        encoded.push_back('%');
        encoded.push_back(digits[byte >> 4]);
        encoded.push_back(digits[byte & 0x0F]);
    }
    return encoded;
}

std::optional<std::string> percentDecode(std::string_view text)
{
    std::string decoded;
    decoded.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            decoded.push_back(text[i]);
            continue;
        }
        // Both digits must lie inside the text: "%4" has size 2 and is refused, while "%41" has
        // size 3 and gives 4 * 16 + 1 = 65, "A".
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexDigitValue(text[i + 1]);
        const int low = hexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        decoded.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return decoded;
}

// "a=1&b&c=" gives a with "1", b with no value and c with an empty value. Only the first "=" of a
// field separates, so "a=b=c" has the value "b=c". Two adjacent "&" yield an item with an empty
// name.
std::optional<std::vector<QueryItem>> queryItems(std::string_view query)
{
    std::vector<QueryItem> items;
    if (query.empty())
        return items;
    std::size_t start = 0;
    while (true) {
        auto end = query.find('&', start);
        std::string_view field
            = query.substr(start, end == std::string_view::npos ? query.size() - start : end - start);
        auto equals = field.find('=');
        auto name = percentDecode(field.substr(0, equals));
        if (!name)
            return std::nullopt;
        QueryItem item {*name, std::nullopt};
        if (equals != std::string_view::npos) {
            item.value = percentDecode(field.substr(equals + 1));
            if (!item.value)
                return std::nullopt;
        }
        items.push_back(std::move(item));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return items;
}

// An empty base counts as lacking the slash, so "" and "x" give "/x". The component is appended as
// it stands, without escaping.
std::string appendingPath(std::string_view base, std::string_view component)
{
    std::string result(base);
    if (result.empty() || result.back() != '/')
        result.push_back('/');
    result.append(component);
    return result;
}

} // namespace zorvi::Url
