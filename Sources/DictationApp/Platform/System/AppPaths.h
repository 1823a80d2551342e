#pragma once

#include "Support/Diagnostics.h"

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace zorvi {
class Defaults;
}

namespace zorvi::app {

class BundleInfo;

// The one place that names the application's folders on disk, after the XDG
// base directories: application support in $XDG_DATA_HOME/Zorvi, logs in
// $XDG_STATE_HOME/Zorvi/Logs. Folders are created on every read when missing,
// private to the user (0700) under any umask, and the application's own are
// made private when they exist; a failure is ignored (whoever writes there
// then reports it).
//
// An earlier build kept the same folders under the name "Dictation"; the
// migration moves them once, before anything else touches them. When a move
// fails, the legacy folder stays in use for the rest of the process.
namespace AppPaths {

QString supportDir();
QString logsDir();
QString tempDir();
// The AAC encoder's work folder "Zorvi-encode": in $XDG_RUNTIME_DIR, which is
// the user's own, else in the temporary folder under a name that carries the
// user id, so that no other user can hold the name first. Not created here:
// the encoder creates it private and checks its owner.
QString encodeDir();

// The script runtime of the built-in server from the bundle key
// "DictationNodePath": absent when missing, empty or still the build placeholder.
std::optional<QString> nodePath();
std::optional<QString> nodePath(const BundleInfo& bundle);

// --- Legacy migration ---

// Moves a folder to a path that does not exist yet, creating that path's
// parents first; the error of whichever step failed.
using MoveFolder = std::function<std::error_code(const std::filesystem::path& from, const std::filesystem::path& to)>;
std::error_code moveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

// What the migration of this start found; all false before it runs.
struct Migration {
    // The preferences held "zorviDefaultsMigrated" before this start.
    bool hadPriorInstall {false};
    // The folder could not be moved: its legacy name stays in use.
    bool keepLegacySupport {false};
    bool keepLegacyLogs {false};
    bool operator==(const Migration&) const = default;
};

// Moves the legacy folder into place when only it exists; false when a move was
// tried and failed, which is logged with its error code.
bool moveLegacyFolder(const std::filesystem::path& legacy, const std::filesystem::path& current, const MoveFolder& move,
    const Diagnostics& diagnostics);

// Runs once per start, before the folders or the preferences are used: moves
// the support and logs folders, then copies the legacy preferences domain
// (none = no such domain) into the standard one. Records and answers what it found.
Migration migrateLegacyData(
    Defaults& standard, const Defaults* legacy, const Diagnostics& diagnostics, const MoveFolder& move = moveFolder);
// The standard preferences and, when its file exists, the legacy domain
// beside them ("<legacy domain>.json" in $XDG_CONFIG_HOME/Zorvi).
Migration migrateLegacyData(Defaults& standard, const Diagnostics& diagnostics);
std::filesystem::path legacyDefaultsFile();

const Migration& migration();
bool hadPriorInstall();
// Forgets the recorded migration, as at process start (tests run several in one process).
void forgetMigration();

} // namespace AppPaths

} // namespace zorvi::app
