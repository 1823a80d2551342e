#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

enum class CleanupLevel { none, light, medium };

template <>
inline constexpr auto rawTable<CleanupLevel> = std::to_array<RawPair<CleanupLevel>>({
    {CleanupLevel::none, "none"},
    {CleanupLevel::light, "light"},
    {CleanupLevel::medium, "medium"},
});

// The level whenever the stored text names none of the three.
inline constexpr CleanupLevel standardCleanupLevel = CleanupLevel::light;

} // namespace zorvi
