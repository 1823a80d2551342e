#include "SnippetEditor/BoundedPaste.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <utility>
#include <vector>

namespace zorvi {

namespace {

bool startsLetter(unsigned char byte)
{
    return (byte & 0xC0) != 0x80;
}

bool isAsciiLetter(char character)
{
    return (character >= 'a' && character <= 'z') || (character >= 'A' && character <= 'Z');
}

bool isNameCharacter(char character)
{
    return isAsciiLetter(character) || (character >= '0' && character <= '9') || character == '-' || character == ':';
}

char lowered(char character)
{
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

// Elements that never hold anything, so they never nest.
bool isVoid(std::string_view name)
{
    static constexpr std::array<std::string_view, 14> names {
        "area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param", "source", "track", "wbr"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that an opening of the same name closes, as the import reads them.
bool closesItsLike(std::string_view name)
{
    static constexpr std::array<std::string_view, 8> names {"p", "li", "dt", "dd", "tr", "td", "th", "option"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The end of the character reference starting at `from` (at its '&'): past
// its ';'; npos when the '&' starts none.
std::size_t referenceEnd(std::string_view html, std::size_t from)
{
    constexpr std::size_t longest = 32;
    for (std::size_t at = from + 1; at < html.size() && at - from <= longest; ++at) {
        const char character = html[at];
        if (character == ';')
            return at > from + 1 ? at + 1 : std::string_view::npos;
        if (!isAsciiLetter(character) && !(character >= '0' && character <= '9') && character != '#')
            return std::string_view::npos;
    }
    return std::string_view::npos;
}

// The end of the markup starting at `from` (at its '<'): past its '>', with
// quoted attribute values skipped; npos when it never ends.
std::size_t tagEnd(std::string_view html, std::size_t from)
{
    char quote = 0;
    for (std::size_t at = from + 1; at < html.size(); ++at) {
        const char character = html[at];
        if (quote != 0) {
            if (character == quote)
                quote = 0;
        } else if (character == '"' || character == '\'') {
            quote = character;
        } else if (character == '>') {
            return at + 1;
        }
    }
    return std::string_view::npos;
}

class HtmlBounds {
public:
    explicit HtmlBounds(std::string_view html)
        : m_html(html)
    { }

    BoundedPaste run()
    {
        std::size_t at = 0;
        while (at < m_html.size() && !m_result.shortened) {
            if (m_html[at] == '<' && at + 1 < m_html.size()) {
                const char next = m_html[at + 1];
                if (isAsciiLetter(next) || next == '/' || next == '!' || next == '?') {
                    at = markup(at);
                    continue;
                }
            }
            at = text(at);
        }
        return std::move(m_result);
    }

private:
    // Handles the markup at `at`; answers where reading goes on.
    std::size_t markup(std::size_t at)
    {
        if (m_html.substr(at, 4) == "<!--") {
            const std::size_t close = m_html.find("-->", at + 4);
            return close == std::string_view::npos ? m_html.size() : close + 3;
        }
        const std::size_t end = tagEnd(m_html, at);
        if (end == std::string_view::npos)
            return m_html.size();
        const std::string_view tag = m_html.substr(at, end - at);
        const bool closing = tag[1] == '/';
        std::size_t nameStart = closing ? 2 : 1;
        if (!closing && !isAsciiLetter(tag[1]))
            return end; // a declaration or processing instruction
        std::string name;
        for (std::size_t index = nameStart; index < tag.size() && isNameCharacter(tag[index]); ++index)
            name += lowered(tag[index]);
        if (name.empty())
            return end;
        if (closing)
            closeElement(name, tag);
        else
            openElement(name, tag);
        return end;
    }

    void openElement(const std::string& name, std::string_view tag)
    {
        if (isVoid(name)) {
            emit(tag);
            return;
        }
        if (closesItsLike(name) && !m_open.empty() && m_open.back() == name)
            m_open.pop_back();
        if (m_open.size() >= BoundedPaste::maxDepth) {
            ++m_dropped[name];
            m_result.flattened = true;
            return;
        }
        if (emit(tag))
            m_open.push_back(name);
    }

    void closeElement(const std::string& name, std::string_view tag)
    {
        if (auto dropped = m_dropped.find(name); dropped != m_dropped.end() && dropped->second > 0) {
            --dropped->second;
            return;
        }
        const auto open = std::find(m_open.rbegin(), m_open.rend(), name);
        // An end without its start is left out: it would only confuse the import.
        if (open == m_open.rend())
            return;
        if (emit(tag))
            m_open.erase(std::prev(open.base()), m_open.end());
    }

    bool emit(std::string_view tag)
    {
        if (m_elements >= BoundedPaste::maxElements || m_result.text.size() + tag.size() > BoundedPaste::maxBytes) {
            m_result.shortened = true;
            return false;
        }
        ++m_elements;
        m_result.text += tag;
        return true;
    }

    // Takes one letter of text at `at` (with its continuation bytes, or a
    // character reference whole); answers where reading goes on. The text's own
    // '<' and '&' are written as references, so that markup left out never
    // joins the text on either side of it into markup.
    std::size_t text(std::size_t at)
    {
        std::size_t end = at + 1;
        std::string_view letter;
        if (m_html[at] == '<') {
            letter = "&lt;";
        } else if (m_html[at] == '&') {
            const std::size_t reference = referenceEnd(m_html, at);
            if (reference == std::string_view::npos) {
                letter = "&amp;";
            } else {
                end = reference;
                letter = m_html.substr(at, end - at);
            }
        } else {
            while (end < m_html.size() && !startsLetter(static_cast<unsigned char>(m_html[end])))
                ++end;
            letter = m_html.substr(at, end - at);
        }
        if (m_characters >= BoundedPaste::maxCharacters
            || m_result.text.size() + letter.size() > BoundedPaste::maxBytes) {
            m_result.shortened = true;
            return end;
        }
        ++m_characters;
        m_result.text += letter;
        return end;
    }

    std::string_view m_html;
    BoundedPaste m_result {};
    std::vector<std::string> m_open {};
    std::map<std::string, std::size_t> m_dropped {};
    std::size_t m_characters {0};
    std::size_t m_elements {0};
};

} // namespace

BoundedPaste BoundedPaste::html(std::string_view html)
{
    return HtmlBounds(html).run();
}

BoundedPaste BoundedPaste::plain(std::string_view text)
{
    std::size_t characters = 0;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (!startsLetter(static_cast<unsigned char>(text[at])))
            continue;
        if (characters == maxCharacters)
            return BoundedPaste {.text = std::string(text.substr(0, at)), .shortened = true};
        ++characters;
    }
    return BoundedPaste {.text = std::string(text)};
}

} // namespace zorvi
