#pragma once

#include "Platform/Accessibility/TextRange.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace zorvi {

// How an application counts offsets in the text it exposes on the
// accessibility bus: Qt counts UTF-16 units, GTK counts code points. Our own
// ranges are always UTF-16 units.
enum class TextUnit {
    utf16,
    codePoint,
};

// Where two versions of a text differ: the common start and end left out.
struct ChangedRanges {
    TextRange before {};
    TextRange after {};

    bool operator==(const ChangedRanges&) const = default;
};

namespace TextUnits {

// Which unit gives the character count the application reported for `text`;
// UTF-16 when both do (text without characters outside the first plane).
TextUnit detect(std::string_view text, std::int64_t characterCount);

// An offset in `unit` converted to UTF-16 units, clamped to the text.
std::int64_t toUtf16(std::string_view text, std::int64_t offset, TextUnit unit);
// A UTF-16 offset converted to `unit`; an offset inside a surrogate pair
// moves to the start of the pair.
std::int64_t fromUtf16(std::string_view text, std::int64_t offset, TextUnit unit);

// The part of `text` in [start, start + length) counted in UTF-16 units,
// clamped to the text; ends inside a surrogate pair move outwards so the pair stays whole.
std::string sliceUtf16(std::string_view text, std::int64_t start, std::int64_t length);
// The range [start, start + length) of `text` in UTF-16 units, clamped to the
// text and widened to whole user-perceived characters, so that no emoji
// sequence or letter with its marks is cut.
TextRange composedRange(std::string_view text, std::int64_t start, std::int64_t length);
// The text of that widened range.
std::string sliceComposed(std::string_view text, std::int64_t start, std::int64_t length);

// The parts of `before` and `after` between their longest common start and
// end, in UTF-16 units of each; never splits a character.
ChangedRanges changedRanges(std::string_view before, std::string_view after);

} // namespace TextUnits

} // namespace zorvi
