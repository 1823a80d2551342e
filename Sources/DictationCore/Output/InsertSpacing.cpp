#include "Output/InsertSpacing.h"

#include "Text/Unicode.h"

#include <algorithm>
#include <array>
#include <unicode/uchar.h>

namespace zorvi::InsertSpacing {

namespace {

constexpr std::array<char32_t, 9> openingScalars {
    U'(',
    U'[',
    U'{',
    U'\u00AB',
    U'\u201C',
    U'\u2018',
    U'/',
    U'@',
    U'#',
};

constexpr std::array<char32_t, 17> attachingScalars {
    U'.',
    U',',
    U'\u060C',
    U'\u061B',
    U';',
    U':',
    U'!',
    U'?',
    U'\u061F',
    U')',
    U']',
    U'}',
    U'\u00BB',
    U'\u201D',
    U'\u2019',
    U'\u2026',
    U'%',
};

// Characters compare by canonical equivalence, so a set member must be the
// whole cluster once composed, not merely its first scalar.
template <std::size_t N> bool isMember(std::string_view character, const std::array<char32_t, N>& members)
{
    const std::u32string composed = Unicode::scalars(Unicode::nfc(character));
    return composed.size() == 1 && std::find(members.begin(), members.end(), composed.front()) != members.end();
}

// Format characters only (zero-width space and joiners, directional marks,
// embeddings and isolates): skipped when looking at either side.
bool isControl(std::string_view character)
{
    const std::u32string scalars = Unicode::scalars(character);
    return !scalars.empty() && std::all_of(scalars.begin(), scalars.end(), [](char32_t scalar) {
        return u_charType(static_cast<UChar32>(scalar)) == U_FORMAT_CHAR;
    });
}

// The first cluster from `walk`'s end that is not a format character alone;
// only the clusters up to it are looked at.
std::optional<std::string_view> visibleEnd(std::string_view text, Unicode::Walk walk)
{
    std::optional<std::string_view> found;
    Unicode::walkGraphemes(text, walk, [&found](std::string_view cluster) {
        if (isControl(cluster))
            return true;
        found = cluster;
        return false;
    });
    return found;
}

// A character is white space when its first scalar has the White_Space property.
bool isSpaceOrLineBreak(std::string_view character)
{
    const char32_t first = Unicode::firstScalar(character);
    return u_hasBinaryProperty(static_cast<UChar32>(first), UCHAR_WHITE_SPACE) || Unicode::isNewline(first);
}

} // namespace

bool isOpening(std::string_view character)
{
    return isMember(character, openingScalars);
}

bool isAttaching(std::string_view character)
{
    return isMember(character, attachingScalars);
}

std::string joined(std::string_view text, std::optional<std::string_view> after)
{
    const auto last = visibleEnd(after.value_or(std::string_view {}), Unicode::Walk::fromEnd);
    if (!last)
        return std::string(text);
    const auto first = visibleEnd(text, Unicode::Walk::fromStart);
    if (!first)
        return std::string(text);
    if (isSpaceOrLineBreak(*last) || isOpening(*last))
        return std::string(text);
    if (isSpaceOrLineBreak(*first) || isAttaching(*first))
        return std::string(text);
    std::string spaced;
    spaced.reserve(text.size() + 1);
    spaced += ' ';
    spaced += text;
    return spaced;
}

} // namespace zorvi::InsertSpacing
