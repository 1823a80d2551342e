/*
 * Switches start at login by writing or removing one autostart file, whose presence and contents
 * are the only record of the setting. `standard()` joins the usual file path with the executable
 * that `installedExecutable()` settles on; `isEnabled()` reads the file anew at each call, and
 * `setEnabled()` changes it. An empty result from `setEnabled()` means success, and text is the
 * reason it failed.
 */
#include "Platform/System/LaunchAtLogin.h"

#include "Platform/System/InstallLocation.h"

#include "Launch/AutostartEntry.h"
#include "QtSupport/LocalFile.h"
#include "Support/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <system_error>

namespace zorvi::app {

namespace {

// Autostart entries are small; anything larger is not one of ours to read whole.
constexpr std::size_t largestEntry = 64 * 1024;

QString configHome()
{
    const QString value = qEnvironmentVariable("XDG_CONFIG_HOME");
    // The XDG base directory rules have a relative path ignored, so it is treated like an unset
    // variable.
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::home().filePath(QStringLiteral(".config"));
}

} // namespace

LaunchAtLogin::LaunchAtLogin(QString entryPath, std::optional<QString> executable)
    : m_entryPath(std::move(entryPath))
    , m_executable(std::move(executable))
{ }

QString LaunchAtLogin::standardEntryPath()
{
    return QDir(configHome())
        .filePath(QStringLiteral("autostart/%1")
                      .arg(QString::fromLatin1(
                          AutostartEntry::fileName.data(), static_cast<qsizetype>(AutostartEntry::fileName.size()))));
}

LaunchAtLogin LaunchAtLogin::standard()
{
    return LaunchAtLogin(standardEntryPath(),
        installedExecutable(InstallLocation::running(), QStandardPaths::findExecutable(QStringLiteral("zorvi"))));
}

std::optional<QString> LaunchAtLogin::installedExecutable(const InstallLocation& running, const QString& onPath)
{
    // A self-managed install starts through its "current" link: the version
    // folder that runs now is removed two updates later.
    if (running.kind != InstallLocation::Kind::buildTree)
        return QString::fromStdString(running.relaunchExecutable().string());
    if (onPath.isEmpty())
        return std::nullopt;
    // A build-tree run may still register an installed copy found on PATH, but that copy is judged
    // by the same rules: a name on PATH that leads back to the build folder is refused.
    const InstallLocation installed = InstallLocation::of(QFile::encodeName(onPath).toStdString());
    if (installed.kind == InstallLocation::Kind::buildTree)
        return std::nullopt;
    return QString::fromStdString(installed.relaunchExecutable().string());
}

bool LaunchAtLogin::isEnabled() const
{
    const std::optional<QByteArray> contents = LocalFile::read(m_entryPath, largestEntry);
    // A file that cannot be read counts as switched off.
    return contents && AutostartEntry::isEnabled(contents->toStdString());
}

std::optional<QString> LaunchAtLogin::setEnabled(bool enabled)
{
    if (!enabled) {
        // `exists()` follows links and reports a dangling one as absent, so the link itself is
        // checked as well and gets removed. With nothing there, switching off has already
        // succeeded.
        if (!QFileInfo::exists(m_entryPath) && !QFileInfo(m_entryPath).isSymLink())
            return std::nullopt;
        QFile file(m_entryPath);
        if (!file.remove())
            return file.errorString();
        return std::nullopt;
    }
    // Checked only when switching on, so a run without an installed executable can still remove an
    // old entry.
    if (!m_executable)
        return QStringLiteral("no installed Zorvi to start at login: this one runs from its build folder");
    if (!QDir().mkpath(QFileInfo(m_entryPath).absolutePath()))
        return QStringLiteral("Could not create the folder %1").arg(QFileInfo(m_entryPath).absolutePath());
    // Replaced whole, never written through a link or into a pipe at its name.
    const int error = AtomicFile::replace(
        LocalFile::pathOf(m_entryPath), AutostartEntry::contents(QFile::encodeName(*m_executable).toStdString()));
    // The result is an errno value, 0 for success, which the generic category turns into text.
    if (error != 0)
        return QString::fromStdString(std::error_code(error, std::generic_category()).message());
    return std::nullopt;
}

} // namespace zorvi::app
