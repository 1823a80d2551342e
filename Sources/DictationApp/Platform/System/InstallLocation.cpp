/*
 * Classifies an executable by the folder it really lies in, after links are resolved. `detect()`
 * holds the rules, `of()` adds this build's folder, and `running()` applies them to this process
 * and keeps the answer, on which `relaunchExecutable()` then depends.
 */
#include "Platform/System/InstallLocation.h"

#include "Updates/AppVersion.h"

#include <system_error>

namespace zorvi::app {

namespace {

std::filesystem::path canonicalOrSame(const std::filesystem::path& path)
{
    std::error_code error;
    auto canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical;
}

} // namespace

InstallLocation InstallLocation::detect(
    const std::filesystem::path& executable, const std::filesystem::path& buildFolder)
{
    InstallLocation location;
    location.executable = executable;
    const std::filesystem::path real = canonicalOrSame(executable);
    const std::filesystem::path folder = real.parent_path();
    std::error_code error;
    // Tested before "Info.json", so the build folder counts as the build tree even with that file
    // in it.
    if (!buildFolder.empty() && folder == canonicalOrSame(buildFolder))
        return location;
    if (!std::filesystem::is_regular_file(folder / "Info.json", error))
        return location;

    const std::filesystem::path root = folder.parent_path();
    const std::filesystem::path current = root / currentLink;
    // For "<root>/1.4.0/zorvi" the folder name must parse as a version and "current" must resolve
    // to that very folder. With the link on 1.5.0, the same executable would count as
    // `distribution`.
    if (AppVersion::parse(folder.filename().string()) && std::filesystem::is_symlink(current, error)
        && canonicalOrSame(current) == folder) {
        location.kind = Kind::selfManaged;
        location.root = root;
        location.versionFolder = folder.filename().string();
        return location;
    }
    location.kind = Kind::distribution;
    return location;
}

InstallLocation InstallLocation::of(const std::filesystem::path& executable)
{
#ifdef ZORVI_BUILD_EXECUTABLE_DIR
    const std::filesystem::path buildFolder = ZORVI_BUILD_EXECUTABLE_DIR;
#else
    const std::filesystem::path buildFolder;
#endif
    return detect(executable, buildFolder);
}

const InstallLocation& InstallLocation::running()
{
    // The first call has to come before an update swaps the link, since `detect()` compares
    // against where it points at that moment.
    static const InstallLocation location = [] {
        std::error_code error;
        const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
        return of(error ? std::filesystem::path() : executable);
    }();
    return location;
}

std::filesystem::path InstallLocation::relaunchExecutable() const
{
    if (kind == Kind::selfManaged)
        return root / currentLink / executable.filename();
    return executable;
}

} // namespace zorvi::app
