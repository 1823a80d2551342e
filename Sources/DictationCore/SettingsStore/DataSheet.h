#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The confirmation the data and privacy panel asks for: deleting every
// transcript, or switching the local storage to a day or to none. The raw
// value is also the identity of a shown sheet.
enum class DataSheet { deleteAll, autoDelete, never };

template <>
inline constexpr auto rawTable<DataSheet> = std::to_array<RawPair<DataSheet>>({
    {DataSheet::deleteAll, "deleteAll"},
    {DataSheet::autoDelete, "autoDelete"},
    {DataSheet::never, "never"},
});

} // namespace zorvi
