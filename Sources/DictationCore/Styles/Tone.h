/*
 * Gives each tone the raw string that stands for it, so veryCasual pairs with "very_casual".
 */
#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

enum class Tone { formal, casual, veryCasual, excited };

template <>
inline constexpr auto rawTable<Tone> = std::to_array<RawPair<Tone>>({
    {Tone::formal, "formal"},
    {Tone::casual, "casual"},
    {Tone::veryCasual, "very_casual"},
    {Tone::excited, "excited"},
});

} // namespace zorvi
