#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace zorvi {

// Finds a spoken "press Enter" phrase at the end of a dictated text. Characters
// are user-perceived characters (extended grapheme clusters).
namespace SpokenEnter {

// In the order in which they are tried.
inline constexpr std::array<std::string_view, 4> triggers {
    "\u0627\u0636\u063A\u0637 \u0625\u0646\u062A\u0631", // press Enter (Arabic)
    "\u0627\u0628\u0639\u062A", // send (Egyptian Arabic)
    "press enter",
    "send it",
};

struct Match {
    // What was said before the trigger, without the separators before it.
    std::string text;
    // The trigger as it occurs in the dictated text.
    std::string trigger;

    bool operator==(const Match&) const = default;
};

std::optional<Match> find(std::string_view text);

} // namespace SpokenEnter

} // namespace zorvi
