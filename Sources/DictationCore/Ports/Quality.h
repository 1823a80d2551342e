#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// How thoroughly the service cleaned a transcript.
enum class Quality {
    clean,
    quick,
};

template <>
inline constexpr auto rawTable<Quality> = std::to_array<RawPair<Quality>>({
    {Quality::clean, "clean"},
    {Quality::quick, "quick"},
});

} // namespace zorvi
