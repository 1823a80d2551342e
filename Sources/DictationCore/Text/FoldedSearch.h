#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace zorvi {

// A byte range of a UTF-8 text: [begin, end).
struct TextByteRange {
    std::size_t begin {0};
    std::size_t end {0};

    bool operator==(const TextByteRange&) const = default;
};

// Searching lists the way people type a search: letter case and diacritics
// (accents, Arabic vowel marks) are ignored, nothing else (no width folding,
// no patterns, no locale).
namespace FoldedSearch {

// Where `query` first occurs in `text`, as bytes of `text`. The range starts
// and ends on whole characters and takes in the marks that follow its last
// letter, so that a mark is never cut from its letter. An empty query, or one
// made only of marks, matches nothing.
std::optional<TextByteRange> firstMatch(std::string_view text, std::string_view query);

} // namespace FoldedSearch

} // namespace zorvi
