#include "Text/FoldedSearch.h"

#include "Text/Unicode.h"

#include <string>
#include <vector>

namespace zorvi::FoldedSearch {

namespace {

// One scalar of the searched text, folded on its own: case folding maps each
// scalar apart from its neighbours, and the decomposition of one scalar never
// depends on the next, so folding piecewise equals folding the whole.
std::u32string foldedScalar(char32_t scalar)
{
    if (scalar < 0x80) {
        const char32_t lower = (scalar >= U'A' && scalar <= U'Z') ? scalar - U'A' + U'a' : scalar;
        return std::u32string(1, lower);
    }
    return Unicode::scalars(Unicode::foldCaseAndMarks(Unicode::fromScalar(scalar)));
}

} // namespace

std::optional<TextByteRange> firstMatch(std::string_view text, std::string_view query)
{
    const std::u32string needle = Unicode::scalars(Unicode::foldCaseAndMarks(query));
    if (needle.empty())
        return std::nullopt;

    struct Source {
        std::size_t begin;
        std::size_t end;
        bool foldsToNothing;
    };
    std::vector<Source> sources;
    std::u32string folded;
    // For each folded scalar, the source scalar it came from.
    std::vector<std::size_t> origin;
    Unicode::walkScalars(text, [&](char32_t scalar, std::size_t begin, std::size_t end) {
        const std::u32string piece = foldedScalar(scalar);
        for (const char32_t unit : piece) {
            folded.push_back(unit);
            origin.push_back(sources.size());
        }
        sources.push_back({begin, end, piece.empty()});
        return true;
    });

    const std::size_t at = folded.find(needle);
    if (at == std::u32string::npos)
        return std::nullopt;
    const std::size_t first = origin[at];
    std::size_t last = origin[at + needle.size() - 1];
    while (last + 1 < sources.size() && sources[last + 1].foldsToNothing)
        ++last;
    return TextByteRange {sources[first].begin, sources[last].end};
}

} // namespace zorvi::FoldedSearch
