#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The profile list an imported row goes to.
enum class ImportTarget { dictionary, replacements, snippets };

template <>
inline constexpr auto rawTable<ImportTarget> = std::to_array<RawPair<ImportTarget>>({
    {ImportTarget::dictionary, "dictionary"},
    {ImportTarget::replacements, "replacements"},
    {ImportTarget::snippets, "snippets"},
});

} // namespace zorvi
