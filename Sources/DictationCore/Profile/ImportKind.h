#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// Which list a file import fills.
enum class ImportKind {
    dictionary,
    snippets,
};

template <>
inline constexpr auto rawTable<ImportKind> = std::to_array<RawPair<ImportKind>>({
    {ImportKind::dictionary, "dictionary"},
    {ImportKind::snippets, "snippets"},
});

} // namespace zorvi
