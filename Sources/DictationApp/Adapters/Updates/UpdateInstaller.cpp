/*
 * Puts an unpacked update in place with as few visible steps as possible: the version folder gets
 * its final name first, then the links are switched, and only then are superseded folders removed.
 * Links are replaced through one helper that installing and rolling back share, and the links on
 * disk are the only record of which version is current. The check of the unpacked folder stands
 * apart and is not repeated during installation, so it has to come first. An empty result means
 * success.
 */
#include "Adapters/Updates/UpdateInstaller.h"

#include "AudioModule.h"
#include "Platform/System/AppLibrary.h"
#include "Platform/System/BundleInfo.h"
#include "Platform/System/InstallLocation.h"

#include <QString>
#include <system_error>
#include <unistd.h>

namespace zorvi::app {

namespace fs = std::filesystem;

namespace {

UpdateError installError(const std::string& what, const std::error_code& error)
{
    return UpdateError {"install", error.value(), what + ": " + error.message()};
}

} // namespace

UpdateInstaller::UpdateInstaller(fs::path root)
    : m_root(std::move(root))
{ }

// Stops at the first failure: code 1 for a missing file, code 2 for the wrong version. A missing
// path and a symbolic link fail alike, because symlink_status does not follow links and reports a
// missing path as not found.
std::optional<UpdateError> UpdateInstaller::checkUnpacked(
    const fs::path& folder, const AppVersion& version, const std::string& executableName)
{
    std::error_code error;
    const fs::path executable = folder / executableName;
    // The program itself, never a link: the link's target is outside the signed archive's say.
    if (!fs::is_regular_file(fs::symlink_status(executable, error)) || ::access(executable.c_str(), X_OK) != 0)
        return UpdateError {"archive", 1, "no executable " + executableName + " in the archive"};
    // The executable only hands over and loads the application from this library beside it.
    if (!fs::is_regular_file(fs::symlink_status(folder / AppLibrary::fileName, error)))
        return UpdateError {
            "archive", 1, std::string("no application library ") + AppLibrary::fileName + " in the archive"};
    // Without the audio module every recording would stay unencoded and could not be played.
    if (!fs::is_regular_file(fs::symlink_status(folder / AudioModule::fileName, error)))
        return UpdateError {"archive", 1, std::string("no audio module ") + AudioModule::fileName + " in the archive"};
    const BundleInfo info = BundleInfo::fromFile(QString::fromStdString((folder / "Info.json").string()));
    // A version that is absent, does not parse or differs gives the same error.
    const auto shipped = info.shortVersion();
    if (!shipped || AppVersion::parse(*shipped) != version)
        return UpdateError {"archive", 2, "the archive's Info.json is not version " + version.text()};
    return std::nullopt;
}

// Gives nothing when the name is missing or is not a link, which installing takes as having no
// version to keep. Only the last path component is returned, so it compares directly with a folder
// name.
std::optional<std::string> UpdateInstaller::linked(const char* link) const
{
    std::error_code error;
    const fs::path target = fs::read_symlink(m_root / link, error);
    if (error)
        return std::nullopt;
    return target.filename().string();
}

std::optional<UpdateError> UpdateInstaller::pointLink(const char* link, const std::string& target)
{
    // Built beside the final name so that the rename stays within one file system; a link
    // "current" starts out as ".current.new".
    const fs::path fresh = m_root / (std::string(".") + link + ".new");
    std::error_code error;
    // A leftover from an interrupted run would make creating the link fail.
    fs::remove(fresh, error);
    fs::create_directory_symlink(target, fresh, error);
    if (error)
        return installError(std::string("cannot make the link ") + link, error);
    fs::rename(fresh, m_root / link, error);
    if (error) {
        std::error_code ignored;
        fs::remove(fresh, ignored);
        return installError(std::string("cannot replace the link ") + link, error);
    }
    return std::nullopt;
}

std::optional<UpdateError> UpdateInstaller::install(const fs::path& staged, const std::string& versionFolder)
{
    const auto running = linked(InstallLocation::currentLink);
    if (running == versionFolder)
        return UpdateError {"install", 3, "version " + versionFolder + " is already current"};
    const fs::path target = m_root / versionFolder;
    std::error_code error;
    // What an interrupted earlier attempt left; never the running folder.
    fs::remove_all(target, error);
    fs::rename(staged, target, error);
    if (error == std::errc::cross_device_link) {
        // A rename cannot cross file systems. The slow copy goes to a hidden name first, so the
        // version's own name never stands for a half-copied folder.
        const fs::path incoming = m_root / ("." + versionFolder + ".incoming");
        fs::remove_all(incoming, error);
        fs::copy(staged, incoming, fs::copy_options::recursive | fs::copy_options::copy_symlinks, error);
        if (!error)
            fs::rename(incoming, target, error);
        // Reached by a failed copy as well as a failed rename.
        if (error) {
            std::error_code ignored;
            fs::remove_all(incoming, ignored);
            return installError("cannot copy the update in place", error);
        }
        fs::remove_all(staged, error);
        error.clear();
    } else if (error) {
        return installError("cannot move the update in place", error);
    }

    if (auto failed = pointLink(InstallLocation::currentLink, versionFolder))
        return failed;
    if (running) {
        if (auto failed = pointLink(InstallLocation::previousLink, *running))
            return failed;
    }

    // One version to roll back to is kept; older ones go.
    for (const auto& entry : fs::directory_iterator(m_root, error)) {
        const std::string name = entry.path().filename().string();
        if (name == versionFolder || (running && name == *running) || !AppVersion::parse(name))
            continue;
        // The test for a directory follows links, so a link with a version-like name needs its own
        // test to be left alone.
        std::error_code ignored;
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            fs::remove_all(entry.path(), ignored);
    }
    return std::nullopt;
}

// Swaps the two links, so a second call undoes the first. The previous folder must still exist, or
// "current" would lead nowhere.
std::optional<UpdateError> UpdateInstaller::rollBack()
{
    const auto current = linked(InstallLocation::currentLink);
    const auto previous = linked(InstallLocation::previousLink);
    std::error_code error;
    if (!current || !previous || !fs::is_directory(m_root / *previous, error))
        return UpdateError {"install", 4, "no previous version to roll back to"};
    if (auto failed = pointLink(InstallLocation::currentLink, *previous))
        return failed;
    return pointLink(InstallLocation::previousLink, *current);
}

} // namespace zorvi::app
