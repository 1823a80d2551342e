#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The item lists that REST paths address one item at a time; the raw value is the path word.
enum class ProfileCollection { dictionary, replacements, snippets, transforms };

template <>
inline constexpr auto rawTable<ProfileCollection> = std::to_array<RawPair<ProfileCollection>>({
    {ProfileCollection::dictionary, "dictionary"},
    {ProfileCollection::replacements, "replacements"},
    {ProfileCollection::snippets, "snippets"},
    {ProfileCollection::transforms, "transforms"},
});

} // namespace zorvi
