/*
 * Defines the kinds of milestone and ties each to the string that stands for it in JSON.
 */
#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

enum class MilestoneKind {
    words,
    streak,
    topUser,
};

template <>
inline constexpr auto rawTable<MilestoneKind> = std::to_array<RawPair<MilestoneKind>>({
    {MilestoneKind::words, "words"},
    {MilestoneKind::streak, "streak"},
    {MilestoneKind::topUser, "topUser"},
});

} // namespace zorvi
