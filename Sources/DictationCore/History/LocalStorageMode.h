#pragma once

#include "Support/RawEnum.h"

#include <optional>
#include <string_view>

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

// The mode a synced setting asks for: exactly "day" or "never", and `store`
// for anything else (absent, empty, another spelling), so it never fails.
constexpr LocalStorageMode localStorageMode(std::optional<std::string_view> setting)
{
    if (setting == "day")
        return LocalStorageMode::day;
    if (setting == "never")
        return LocalStorageMode::never;
    return LocalStorageMode::store;
}

} // namespace zorvi
