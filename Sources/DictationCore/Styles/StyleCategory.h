#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The four kinds of writing a dictation target belongs to; each has its own tone.
enum class StyleCategory { personal, work, email, other };

template <>
inline constexpr auto rawTable<StyleCategory> = std::to_array<RawPair<StyleCategory>>({
    {StyleCategory::personal, "personal"},
    {StyleCategory::work, "work"},
    {StyleCategory::email, "email"},
    {StyleCategory::other, "other"},
});

} // namespace zorvi
