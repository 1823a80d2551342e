#pragma once

#include "Adapters/Updates/UpdateSource.h"
#include "Updates/AppVersion.h"

#include <filesystem>
#include <optional>
#include <string>

namespace zorvi::app {

// The file work of a self-managed install under "<root>": version folders
// side by side, "current" linking the one that runs and "previous" the one
// it replaced. Every change of a link is a rename of a fresh link over it, so
// a crash at any moment leaves either the old or the new version in place.
class UpdateInstaller final {
public:
    explicit UpdateInstaller(std::filesystem::path root);

    // Whether an unpacked update holds the executable `executableName` and an
    // "Info.json" of exactly `version`.
    static std::optional<UpdateError> checkUnpacked(
        const std::filesystem::path& folder, const AppVersion& version, const std::string& executableName);

    // Moves the staged folder in as "<root>/<versionFolder>" (copying when it
    // lies on another file system), points "current" at it and "previous" at
    // the version it replaces, then removes every other version folder. The
    // folder that runs now is never removed.
    std::optional<UpdateError> install(const std::filesystem::path& staged, const std::string& versionFolder);

    // Points "current" back at "previous" and "previous" at what was current.
    std::optional<UpdateError> rollBack();

    // The folder name "current" names, when it is a link.
    std::optional<std::string> linked(const char* link) const;

private:
    std::optional<UpdateError> pointLink(const char* link, const std::string& target);

    std::filesystem::path m_root;
};

} // namespace zorvi::app
