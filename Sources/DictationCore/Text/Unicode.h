#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The one place that counts and cuts text. Text is UTF-8 everywhere in the
// core; lengths the system defines in UTF-16 units, Unicode scalars or
// grapheme clusters are measured here and nowhere else. Invalid UTF-8 input
// is read with each bad sequence as U+FFFD.
namespace Unicode {

std::size_t utf16Length(std::string_view text);
std::size_t scalarCount(std::string_view text);
std::size_t graphemeCount(std::string_view text);

// The first or last `count` Unicode scalars (the whole text when shorter).
std::string prefixScalars(std::string_view text, std::size_t count);
std::string suffixScalars(std::string_view text, std::size_t count);

// The first `count` UTF-16 units, never splitting a surrogate pair.
std::string prefixUtf16(std::string_view text, std::size_t count);

// Extended grapheme clusters in order, as views into `text`.
std::vector<std::string_view> graphemes(std::string_view text);
// Calls `visit` with each extended grapheme cluster of the whole text, in
// order, as a view into `text`: what `graphemes` gives, without the list, and
// faster than `walkGraphemes` over a whole text.
void forEachGrapheme(std::string_view text, const std::function<void(std::string_view)>& visit);

enum class Walk { fromStart, fromEnd };
// Calls `visit` with each extended grapheme cluster, as a view into `text`,
// from the chosen end until it returns false. Nothing is copied, so looking at
// the first or last few clusters costs the same however long the text is.
void walkGraphemes(std::string_view text, Walk walk, const std::function<bool(std::string_view)>& visit);

// Unicode scalars of the text, in order (U+FFFD for bad sequences).
std::u32string scalars(std::string_view text);
// Calls `visit(scalar, begin, end)` with each scalar (U+FFFD for a bad
// sequence) and the byte offsets of its sequence, until it returns false.
void walkScalars(
    std::string_view text, const std::function<bool(char32_t scalar, std::size_t begin, std::size_t end)>& visit);
// The first scalar alone, by which a character counts as a letter, space or
// punctuation; U+0000 for empty text.
char32_t firstScalar(std::string_view text);
std::string fromScalars(std::u32string_view scalars);
std::string fromScalar(char32_t scalar);

// Canonical composition and decomposition, in time near linear in the text
// even for long runs of combining marks.
std::string nfc(std::string_view text);
std::string nfd(std::string_view text);
// Full Unicode case folding (default mapping), for case-insensitive comparison.
std::string caseFold(std::string_view text);
std::string lowercased(std::string_view text);
std::string uppercased(std::string_view text);
// Case-folded with every combining mark dropped (after decomposition), so that
// searches ignore case and diacritics: "Café" and "CAFE" both give "cafe".
std::string foldCaseAndMarks(std::string_view text);
// The same, added to the end of `out`: many texts folded into one buffer.
void appendFoldedCaseAndMarks(std::string_view text, std::string& out);

// Whether `text` holds `needle` when canonically equivalent sequences count as
// equal (a precomposed letter matches the letter written with a combining
// mark). A match may not end inside a letter that goes on with combining marks,
// so "e" is not found in "é". Case and marks are otherwise compared as they are.
bool containsCanonically(std::string_view text, std::string_view needle);
// The same for a text and a needle both already in NFC, which a caller
// searching many texts for one needle normalises once each.
bool containsComposed(std::string_view composedText, std::string_view composedNeedle);

bool isValidUtf8(std::string_view text);
// The text with every invalid sequence replaced by U+FFFD.
std::string sanitized(std::string_view text);

// Space separators (Zs) and tab.
bool isWhitespace(char32_t scalar);
// U+000A–U+000D, U+0085, U+2028, U+2029.
bool isNewline(char32_t scalar);
std::string trimWhitespace(std::string_view text);
std::string trimWhitespaceAndNewlines(std::string_view text);

} // namespace Unicode

} // namespace zorvi
