/*
 * Picks each switch's value from the loaded profile, else from the cache. Local storage does not
 * depend on the account's features; the other two do.
 */
#include "Profile/DataSwitches.h"

#include "Settings/UserSettings.h"

namespace zorvi::DataSwitches {

std::optional<LocalStorageMode> localStorage(const UserSettings* profile, const std::optional<std::string>& cached)
{
    if (profile)
        return localStorageMode(profile->localStorage);
    if (cached)
        return localStorageMode(*cached);
    return std::nullopt;
}

bool cloudStorage(const std::optional<AccountFeatures>& features, const UserSettings* profile, bool cached)
{
    // Checked first, so a profile or cache that says on cannot override a feature that is unknown
    // or not offered.
    if (!features || !features->cloudStorage)
        return false;
    return profile ? profile->cloudStorage : cached;
}

bool contextAwareness(const std::optional<AccountFeatures>& features, const UserSettings* profile, bool cached)
{
    if (!features || !features->context)
        return false;
    return profile ? profile->contextAwareness : cached;
}

} // namespace zorvi::DataSwitches
