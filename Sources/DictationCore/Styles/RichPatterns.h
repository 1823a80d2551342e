#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// The few patterns of snippet markdown, matched by hand on UTF-8 text. Every
// character they look for is ASCII, so byte positions never cut a character.
namespace RichPatterns {

// A link `[text](address)` or `[text](address "title")` whose address begins
// "http://" or "https://" in any letter case.
struct LinkMatch {
    // Where the link text ends: the position of its "](".
    std::size_t textEnd {0};
    std::string address;
    // Just past the closing parenthesis.
    std::size_t end {0};
};
// The link that begins exactly at `at`, if one does.
std::optional<LinkMatch> link(std::string_view text, std::size_t at);

// One to nine ASCII digits at the very start, a full stop and a space.
struct NumberMatch {
    std::int64_t number {0};
    // The position of the full stop.
    std::size_t dot {0};
    // Just past the space.
    std::size_t end {0};
};
std::optional<NumberMatch> numbered(std::string_view text);

// A backslash right before one of "[", "]", "(", ")", "<", ">" or ":".
bool hasEscapedBracket(std::string_view text);

// What a backslash makes literal: \ * - . _ # + ! ` ~ |
bool isEscapable(char character);

} // namespace RichPatterns

} // namespace zorvi
