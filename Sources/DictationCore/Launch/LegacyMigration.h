#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace zorvi {

// The decisions of moving an earlier, differently named build's data into the
// current folders and preferences. The file work is the application's.
namespace LegacyMigration {

// The preferences domain of the earlier build.
inline constexpr std::string_view legacyDefaultsDomain = "com.dictation.app";
// Set once the legacy preferences have been copied; its presence before a
// start means this build has run on this account before.
inline constexpr std::string_view defaultsDoneKey = "zorviDefaultsMigrated";
// The folder names: the current one and the earlier build's.
inline constexpr std::string_view currentFolderName = "Zorvi";
inline constexpr std::string_view legacyFolderName = "Dictation";

// Legacy keys that are never copied: the chosen service environment is not carried over.
const std::set<std::string>& defaultsNotCopied();

enum class FolderAction { move, skip };
enum class FolderToUse { zorvi, legacy };

// `move` exactly when the legacy folder exists and the current one does not.
FolderAction folderAction(bool newExists, bool legacyExists);
// `legacy` exactly when a move was tried and failed.
FolderToUse folderToUse(FolderAction action, bool moveSucceeded);
// The legacy keys that are neither present already nor excluded, sorted;
// none once the copy was done.
std::vector<std::string> defaultsKeysToCopy(
    const std::set<std::string>& legacyKeys, const std::set<std::string>& existingKeys, bool done);

} // namespace LegacyMigration

} // namespace zorvi
