#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The correction counters the insights page shows; the service may send others.
enum class FixKind {
    wordsCorrected,
    dictionaryFixes,
};

template <>
inline constexpr auto rawTable<FixKind> = std::to_array<RawPair<FixKind>>({
    {FixKind::wordsCorrected, "wordsCorrected"},
    {FixKind::dictionaryFixes, "dictionaryFixes"},
});

} // namespace zorvi
