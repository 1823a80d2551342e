#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zorvi {

// What a paste into the snippet editor takes in: foreign HTML or plain text
// cut to bounds that the editor's import reads at once. The import's cost
// grows with the square of the nesting and fast with the length, so a paste
// of a page or of a hostile fragment would freeze the window; a snippet holds
// at most 4,000 characters, so the bounds leave room to see it is too long.
struct BoundedPaste {
    // Letters (Unicode scalars) of text kept; the rest is cut.
    static constexpr std::size_t maxCharacters = 8'000;
    // Elements kept: each costs the import as much as a letter or more.
    static constexpr std::size_t maxElements = 8'000;
    // Bytes of HTML kept, tags and their attributes included.
    static constexpr std::size_t maxBytes = 512 * 1024;
    // Elements open inside one another; deeper ones are left out, their text kept.
    static constexpr std::size_t maxDepth = 32;

    std::string text {};
    // The end was cut off (text, elements or bytes past the bounds).
    bool shortened {false};
    // Formatting nested past the depth was left out.
    bool flattened {false};

    bool operator==(const BoundedPaste&) const = default;

    // HTML as UTF-8. Comments and declarations go, and the text's own '<' and
    // '&' become references; bounding the result again changes nothing.
    static BoundedPaste html(std::string_view html);
    // Plain UTF-8 text, cut at a letter's boundary.
    static BoundedPaste plain(std::string_view text);
};

} // namespace zorvi
