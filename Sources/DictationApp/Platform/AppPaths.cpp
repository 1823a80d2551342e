/*
 * Builds folder paths from environment variables, read afresh on each call, and takes the script
 * runtime's path from the bundle. The support and log folders go through `created`, so asking for
 * them touches the disk; the temporary and encoder paths are only computed.
 */
#include "Platform/AppPaths.h"

#include "Platform/BundleInfo.h"
#include "Support/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <filesystem>
#include <unistd.h>

namespace zorvi::app::AppPaths {

namespace {

constexpr auto folderName = "Zorvi";

// An XDG variable counts only when it holds an absolute path.
QString xdgBase(const char* variable, const QString& fallbackUnderHome)
{
    // A relative value such as "data" would depend on the working directory, so it falls back to
    // the home folder like an unset one.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(fallbackUnderHome);
}

// Private to the user (0700) whatever the umask, missing folders above it
// included; the application's own folders are tightened when they exist.
QString created(const QString& path)
{
    PrivateFolder::createOrTighten(std::filesystem::path(QFile::encodeName(path).toStdString()));
    return path;
}

} // namespace

QString supportDir()
{
    return created(QDir(xdgBase("XDG_DATA_HOME", QStringLiteral(".local/share"))).filePath(folderName));
}

QString logsDir()
{
    const QDir state(xdgBase("XDG_STATE_HOME", QStringLiteral(".local/state")));
    // The parent goes first by itself, so that an existing one is tightened too and not just
    // passed through on the way to Logs.
    created(state.filePath(folderName));
    return created(state.filePath(QStringLiteral("%1/Logs").arg(folderName)));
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
    // User 1000 gets "Zorvi-encode-1000", apart from other users' folders in a shared temporary
    // directory.
    return QDir(tempDir()).filePath(QStringLiteral("Zorvi-encode-%1").arg(::geteuid()));
}

std::optional<QString> nodePath(const BundleInfo& bundle)
{
    const auto value = bundle.string(BundleInfo::nodePathKey);
    // The order matters: `value` is dereferenced only once it is known to be present.
    if (!value || value->empty() || *value == "__NODE_PATH__")
        return std::nullopt;
    return QString::fromStdString(*value);
}

std::optional<QString> nodePath()
{
    return nodePath(BundleInfo::main());
}

} // namespace zorvi::app::AppPaths
