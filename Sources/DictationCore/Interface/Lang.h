#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The interface language. English wherever none has been chosen.
enum class Lang { en, ar };

// Exactly "en" and "ar": "AR", "ar-EG" and "" are no language.
template <>
inline constexpr auto rawTable<Lang> = std::to_array<RawPair<Lang>>({
    {Lang::en, "en"},
    {Lang::ar, "ar"},
});

} // namespace zorvi
