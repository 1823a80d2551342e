/*
 * Holds the migration's decisions as plain functions of what the caller found, touching no files
 * or preferences itself. The result of folderAction, and whether the move worked, feed
 * folderToUse.
 */
#include "Launch/LegacyMigration.h"

#include <algorithm>

namespace zorvi::LegacyMigration {

const std::set<std::string>& defaultsNotCopied()
{
    static const std::set<std::string> keys {"apiEnvironment"};
    return keys;
}

FolderAction folderAction(bool newExists, bool legacyExists)
{
    return legacyExists && !newExists ? FolderAction::move : FolderAction::skip;
}

// A skipped move leads to the current folder, even when both folders exist.
FolderToUse folderToUse(FolderAction action, bool moveSucceeded)
{
    return action == FolderAction::move && !moveSucceeded ? FolderToUse::legacy : FolderToUse::zorvi;
}

// Existing values win: legacy {a, apiEnvironment, b} with b already present gives just {a}.
std::vector<std::string> defaultsKeysToCopy(
    const std::set<std::string>& legacyKeys, const std::set<std::string>& existingKeys, bool done)
{
    std::vector<std::string> keys;
    if (done)
        return keys;
    for (const std::string& key : legacyKeys) {
        if (!existingKeys.contains(key) && !defaultsNotCopied().contains(key))
            keys.push_back(key);
    }
    // A std::set is ordered already; sorting states the promise.
    std::sort(keys.begin(), keys.end());
    return keys;
}

} // namespace zorvi::LegacyMigration
