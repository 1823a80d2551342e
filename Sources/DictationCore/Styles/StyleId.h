#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The writing styles; the raw value travels in socket messages and rewrite requests.
enum class StyleId {
    asSpoken,
    professional,
    formal,
    english,
};

template <>
inline constexpr auto rawTable<StyleId> = std::to_array<RawPair<StyleId>>({
    {StyleId::asSpoken, "as_spoken"},
    {StyleId::professional, "professional"},
    {StyleId::formal, "formal"},
    {StyleId::english, "english"},
});

inline constexpr auto allStyleIds = rawCases<StyleId>();

} // namespace zorvi
