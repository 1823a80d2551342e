#pragma once

#include "Support/RawEnum.h"

namespace zorvi {

// The user's setting for the local history.
enum class LocalStorageMode {
    store, // keep entries; recordings go after 14 days
    day, // keep entries for one day
    never, // keep nothing locally
};

template <>
inline constexpr auto rawTable<LocalStorageMode> = std::to_array<RawPair<LocalStorageMode>>({
    {LocalStorageMode::store, "store"},
    {LocalStorageMode::day, "day"},
    {LocalStorageMode::never, "never"},
});

} // namespace zorvi
