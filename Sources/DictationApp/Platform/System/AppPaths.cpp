/*
 * Derives the application's folders from the XDG variables and moves data kept under the legacy
 * name. The migration leaves its result in one process-wide record, which the support and logs
 * getters consult on each call to choose the folder name. It has to run before those getters: they
 * create the folder they name, and a new folder that already exists keeps the legacy one from
 * being moved.
 */
#include "Platform/System/AppPaths.h"

#include "Launch/LegacyMigration.h"
#include "Platform/System/BundleInfo.h"
#include "Support/Defaults.h"
#include "Support/JsonFileDefaults.h"
#include "Support/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <set>
#include <unistd.h>

namespace zorvi::app::AppPaths {

namespace {

constexpr auto folderName = "Zorvi";
constexpr auto legacyFolderName = "Dictation";

// Holds the record as a function's static, so it exists from the first use on and reads all false
// until a migration is stored.
Migration& recordedMigration()
{
    static Migration migration;
    return migration;
}

// An XDG variable counts only when it holds an absolute path.
QString xdgBase(const char* variable, const QString& fallbackUnderHome)
{
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(fallbackUnderHome);
}

QString dataHome()
{
    return xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share"));
}

QString stateHome()
{
    return xdgBase("XDG_STATE_HOME", QStringLiteral(".local/state"));
}

QString supportPath(bool legacy)
{
    return QDir(dataHome()).filePath(QString::fromLatin1(legacy ? legacyFolderName : folderName));
}

QString logsPath(bool legacy)
{
    return QDir(stateHome())
        .filePath(QStringLiteral("%1/Logs").arg(QString::fromLatin1(legacy ? legacyFolderName : folderName)));
}

// Uses Qt's own file name encoding, so that the standard library and Qt mean the same file for
// names beyond ASCII.
std::filesystem::path pathOf(const QString& path)
{
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Private to the user (0700) whatever the umask, missing folders above it
// included; the application's own folders are tightened when they exist.
QString created(const QString& path)
{
    PrivateFolder::createOrTighten(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return path;
}

std::set<std::string> keySet(const std::vector<std::string>& keys)
{
    return {keys.begin(), keys.end()};
}

// Copies the keys that the migration rules select from the legacy domain. The loop reads through
// the legacy pointer, so with no legacy domain it relies on the empty key set selecting nothing.
void copyLegacyDefaults(Defaults& standard, const Defaults* legacy)
{
    const std::string doneKey(LegacyMigration::defaultsDoneKey);
    const std::set<std::string> legacyKeys = legacy ? keySet(legacy->keys()) : std::set<std::string>();
    const bool done = standard.boolean(doneKey).value_or(false);
    for (const std::string& key : LegacyMigration::defaultsKeysToCopy(legacyKeys, keySet(standard.keys()), done)) {
        if (auto value = legacy->object(key))
            standard.set(key, std::move(*value));
    }
    // Set even when there was nothing to copy, so that the next start sees a prior install.
    standard.set(doneKey, true);
}

} // namespace

QString supportDir()
{
    return created(supportPath(recordedMigration().keepLegacySupport));
}

QString logsDir()
{
    // The state folder itself is private too, not only its Logs.
    const QString logs = logsPath(recordedMigration().keepLegacyLogs);
    // For ".../Zorvi/Logs" this handles ".../Zorvi" first, then the line below handles Logs.
    created(QFileInfo(logs).path());
    return created(logs);
}

QString tempDir()
{
    return QDir::tempPath();
}

QString encodeDir()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime))
        return QDir(runtime).filePath(QStringLiteral("Zorvi-encode"));
    // The temporary folder is shared between users, hence the id: user 1000 gets
    // "Zorvi-encode-1000".
    return QDir(tempDir()).filePath(QStringLiteral("Zorvi-encode-%1").arg(::geteuid()));
}

std::optional<QString> nodePath(const BundleInfo& bundle)
{
    const auto value = bundle.string(BundleInfo::nodePathKey);
    if (!value || value->empty() || *value == "__NODE_PATH__")
        return std::nullopt;
    return QString::fromStdString(*value);
}

std::optional<QString> nodePath()
{
    return nodePath(BundleInfo::main());
}

std::error_code moveFolder(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_directories(to.parent_path(), error);
    if (error)
        return error;
    // A rename moves the folder in one step without copying, so it fails between file systems and
    // then leaves the source where it was.
    std::filesystem::rename(from, to, error);
    return error;
}

bool moveLegacyFolder(const std::filesystem::path& legacy, const std::filesystem::path& current, const MoveFolder& move,
    const Diagnostics& diagnostics)
{
    // A path that cannot be examined counts as not existing.
    std::error_code ignored;
    const bool newExists = std::filesystem::exists(current, ignored);
    const bool legacyExists = std::filesystem::exists(legacy, ignored);
    // Nothing to move is a success too; only an attempted move that fails makes the caller keep
    // the legacy name.
    if (LegacyMigration::folderAction(newExists, legacyExists) == LegacyMigration::FolderAction::skip)
        return true;
    const std::error_code error = move(legacy, current);
    if (!error)
        return true;
    diagnostics.error("legacy folder move failed, code=" + std::to_string(error.value()));
    return false;
}

Migration migrateLegacyData(
    Defaults& standard, const Defaults* legacy, const Diagnostics& diagnostics, const MoveFolder& move)
{
    Migration migration;
    // Must be read before the preferences are copied, because that step sets this very key and
    // every start would then look like a prior install.
    migration.hadPriorInstall = standard.contains(LegacyMigration::defaultsDoneKey);
    migration.keepLegacySupport
        = !moveLegacyFolder(pathOf(supportPath(true)), pathOf(supportPath(false)), move, diagnostics);
    // Support and logs are moved independently, so one may keep its legacy name while the other
    // uses the new one.
    migration.keepLegacyLogs = !moveLegacyFolder(pathOf(logsPath(true)), pathOf(logsPath(false)), move, diagnostics);
    copyLegacyDefaults(standard, legacy);
    // From here on the folder getters follow this result.
    recordedMigration() = migration;
    return migration;
}

std::filesystem::path legacyDefaultsFile()
{
    return JsonFileDefaults::defaultFolder() / (std::string(LegacyMigration::legacyDefaultsDomain) + ".json");
}

Migration migrateLegacyData(Defaults& standard, const Diagnostics& diagnostics)
{
    const std::filesystem::path file = legacyDefaultsFile();
    std::error_code ignored;
    // Opening a missing file would make an empty domain; absent is the same thing, without the file.
    const auto legacy = std::filesystem::exists(file, ignored) ? JsonFileDefaults::open(file, diagnostics) : nullptr;
    // A null pointer stands for no legacy domain; the folders are still moved and the done key is
    // still set.
    return migrateLegacyData(standard, legacy.get(), diagnostics);
}

const Migration& migration()
{
    return recordedMigration();
}

bool hadPriorInstall()
{
    return recordedMigration().hadPriorInstall;
}

void forgetMigration()
{
    recordedMigration() = Migration {};
}

} // namespace zorvi::app::AppPaths
