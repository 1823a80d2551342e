/*
 * Converts text offsets between UTF-16 units and an application's own unit, and cuts or compares
 * text by them. The functions keep no state: each decodes its UTF-8 input afresh and walks it from
 * the start, adding up units. `detect` picks the unit that the two conversions then take, while
 * the slicing and comparing functions work in UTF-16 units throughout.
 */
#include "Platform/Accessibility/TextUnits.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <optional>

namespace zorvi::TextUnits {

namespace {

std::int64_t unitsOf(char32_t scalar)
{
    return scalar > 0xFFFF ? 2 : 1;
}

} // namespace

TextUnit detect(std::string_view text, std::int64_t characterCount)
{
    // For "a😀", 3 UTF-16 units but 2 scalars, a count of 3 gives `utf16` and 2 gives `codePoint`.
    // A count that fits neither falls back to `utf16`.
    return static_cast<std::int64_t>(Unicode::utf16Length(text)) == characterCount ? TextUnit::utf16
        : static_cast<std::int64_t>(Unicode::scalarCount(text)) == characterCount  ? TextUnit::codePoint
                                                                                   : TextUnit::utf16;
}

std::int64_t toUtf16(std::string_view text, std::int64_t offset, TextUnit unit)
{
    const auto scalars = Unicode::scalars(text);
    if (unit == TextUnit::utf16)
        return std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(Unicode::utf16Length(text)));
    std::int64_t units = 0;
    // Clamped before the walk, so a negative offset gives 0 and one past the end gives the full
    // length. In "a😀b", code point offset 2 becomes 1 + 2 = 3 units.
    const auto end
        = std::min<std::int64_t>(std::max<std::int64_t>(offset, 0), static_cast<std::int64_t>(scalars.size()));
    for (std::int64_t index = 0; index < end; ++index)
        units += unitsOf(scalars[static_cast<std::size_t>(index)]);
    return units;
}

std::int64_t fromUtf16(std::string_view text, std::int64_t offset, TextUnit unit)
{
    const auto scalars = Unicode::scalars(text);
    std::int64_t units = 0;
    std::int64_t count = 0;
    for (char32_t scalar : scalars) {
        // Stops before a scalar that would pass the offset: in "a😀", offset 2 falls inside the
        // pair, 1 + 2 > 2, and the result is 1 in either unit.
        if (units + unitsOf(scalar) > offset)
            break;
        units += unitsOf(scalar);
        ++count;
    }
    return unit == TextUnit::utf16 ? units : count;
}

std::string sliceUtf16(std::string_view text, std::int64_t start, std::int64_t length)
{
    const auto scalars = Unicode::scalars(text);
    const std::int64_t end = start + std::max<std::int64_t>(length, 0);
    std::u32string slice;
    std::int64_t units = 0;
    for (char32_t scalar : scalars) {
        const std::int64_t next = units + unitsOf(scalar);
        // Keeps each scalar that overlaps the half-open range, even by one unit. In "a😀b", start 2
        // and length 1 select the whole emoji, which covers units 1 to 3, but not "b", which
        // begins at the end.
        if (next > start && units < end)
            slice.push_back(scalar);
        units = next;
    }
    return Unicode::fromScalars(slice);
}

TextRange composedRange(std::string_view text, std::int64_t start, std::int64_t length)
{
    const std::int64_t end = start + std::max<std::int64_t>(length, 0);
    std::optional<std::int64_t> from;
    std::int64_t to = 0;
    std::int64_t units = 0;
    for (std::string_view grapheme : Unicode::graphemes(text)) {
        const std::int64_t next = units + static_cast<std::int64_t>(Unicode::utf16Length(grapheme));
        if (next > start && units < end) {
            // The first overlapping grapheme fixes the start; each later one only moves the end.
            from = from.value_or(units);
            to = next;
        }
        units = next;
    }
    // An empty range stays empty, at its place clamped to the text.
    if (!from)
        return {std::clamp<std::int64_t>(start, 0, units), 0};
    return {*from, to - *from};
}

std::string sliceComposed(std::string_view text, std::int64_t start, std::int64_t length)
{
    const auto range = composedRange(text, start, length);
    return sliceUtf16(text, range.location, range.length);
}

ChangedRanges changedRanges(std::string_view before, std::string_view after)
{
    const auto first = Unicode::scalars(before);
    const auto second = Unicode::scalars(after);
    const std::size_t shorter = std::min(first.size(), second.size());
    std::size_t prefix = 0;
    while (prefix < shorter && first[prefix] == second[prefix])
        ++prefix;
    std::size_t suffix = 0;
    // The bound keeps the suffix off characters the prefix already took. From "aa" to "aaa" the
    // prefix is 2 and the suffix 0, giving {2, 0} and {2, 1}; counted from both ends, the added
    // letter would be lost.
    while (suffix < shorter - prefix && first[first.size() - 1 - suffix] == second[second.size() - 1 - suffix])
        ++suffix;
    const auto units = [](const std::u32string& scalars, std::size_t from, std::size_t to) {
        std::int64_t count = 0;
        for (std::size_t index = from; index < to; ++index)
            count += unitsOf(scalars[index]);
        return count;
    };
    const std::int64_t start = units(first, 0, prefix);
    return {
        {start, units(first, prefix, first.size() - suffix)}, {start, units(second, prefix, second.size() - suffix)}};
}

} // namespace zorvi::TextUnits
