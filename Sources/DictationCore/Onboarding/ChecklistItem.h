#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The things the home page's getting-started card asks the user to try.
enum class ChecklistItem { handsFree, dictionaryWord, tones };

template <>
inline constexpr auto rawTable<ChecklistItem> = std::to_array<RawPair<ChecklistItem>>({
    {ChecklistItem::handsFree, "handsFree"},
    {ChecklistItem::dictionaryWord, "dictionaryWord"},
    {ChecklistItem::tones, "tones"},
});

inline constexpr auto allChecklistItems = rawCases<ChecklistItem>();

} // namespace zorvi
