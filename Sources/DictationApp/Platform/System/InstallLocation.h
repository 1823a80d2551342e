#pragma once

#include <filesystem>
#include <string>

namespace zorvi::app {

// Where the running executable lies, which decides how it is updated.
//
// - `buildTree`: run from the build folder; not an installed application,
//   so it neither updates nor shows What's New.
// - `selfManaged`: "<root>/<version>/zorvi" with "<root>/current" a link to
//   that version folder (for example ~/.local/opt/zorvi/1.4.0): it updates
//   itself by unpacking a new version beside it and swapping the link.
// - `distribution`: installed anywhere else, owned by a package manager (or
//   a plain copy): it never writes there, and only notices when its
//   executable is replaced on disk.
struct InstallLocation {
    enum class Kind { buildTree, selfManaged, distribution };

    Kind kind {Kind::buildTree};
    // The executable as found at start.
    std::filesystem::path executable;
    // Self-managed only: the folder of the versions and of "current".
    std::filesystem::path root;
    // Self-managed only: the running version folder's name.
    std::string versionFolder;

    static constexpr const char* currentLink = "current";
    static constexpr const char* previousLink = "previous";

    // `buildFolder` is where the build writes the executable; an executable
    // there, or one without "Info.json" beside it, is not installed.
    static InstallLocation detect(const std::filesystem::path& executable, const std::filesystem::path& buildFolder);
    // `detect` against this build's own folder.
    static InstallLocation of(const std::filesystem::path& executable);
    // This process, from "/proc/self/exe" (read once at start, before an
    // update can replace the file).
    static const InstallLocation& running();

    bool isAppBundle() const { return kind != Kind::buildTree; }
    // What a relaunch starts: the "current" link's executable for a
    // self-managed install (the new version once swapped), else the executable.
    std::filesystem::path relaunchExecutable() const;
};

} // namespace zorvi::app
