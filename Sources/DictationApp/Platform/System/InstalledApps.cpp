/*
 * Picks the listed entries and sorts them by folded name, then id, working on pairs of key and
 * index so that each name is folded once rather than at every comparison.
 */
#include "Platform/System/InstalledApps.h"

#include "Platform/System/DesktopEntries.h"
#include "Text/Unicode.h"

#include <algorithm>

namespace zorvi::InstalledApps {

std::vector<App> of(const DesktopEntries& entries)
{
    std::vector<App> apps;
    for (const DesktopEntries::Entry& entry : entries.entries())
        if (entry.listed)
            apps.push_back({entry.id, entry.name});
    std::vector<std::pair<std::string, std::size_t>> keys;
    keys.reserve(apps.size());
    for (std::size_t index = 0; index < apps.size(); ++index)
        keys.emplace_back(Unicode::caseFold(apps[index].name), index);
    std::ranges::sort(keys, [&](const auto& left, const auto& right) {
        if (left.first != right.first)
            return left.first < right.first;
        return apps[left.second].id < apps[right.second].id;
    });
    std::vector<App> sorted;
    sorted.reserve(apps.size());
    // The apps are moved out only after sorting, because the comparison still reads their ids;
    // each index occurs once, so none is moved twice.
    for (const auto& [key, index] : keys)
        sorted.push_back(std::move(apps[index]));
    return sorted;
}

std::vector<App> inFolders(const std::vector<std::string>& folders)
{
    return of(DesktopEntries(folders));
}

} // namespace zorvi::InstalledApps
