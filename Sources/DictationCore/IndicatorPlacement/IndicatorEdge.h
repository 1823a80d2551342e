#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The screen edge the indicator sits at; stored with the position.
enum class IndicatorEdge {
    bottom,
    left,
    right,
};

template <>
inline constexpr auto rawTable<IndicatorEdge> = std::to_array<RawPair<IndicatorEdge>>({
    {IndicatorEdge::bottom, "bottom"},
    {IndicatorEdge::left, "left"},
    {IndicatorEdge::right, "right"},
});

} // namespace zorvi
