#include "Support/PrivateFolder.h"

#include <cerrno>
#include <sys/stat.h>
#include <vector>

namespace zorvi::PrivateFolder {

namespace fs = std::filesystem;

std::error_code create(const fs::path& folder)
{
    // The missing folders, deepest first.
    std::vector<fs::path> missing;
    for (fs::path at = folder.lexically_normal(); !at.empty(); at = at.parent_path()) {
        if (at.filename().empty()) {
            // A trailing separator names the same folder as its parent path.
            if (at == at.parent_path())
                break;
            continue;
        }
        struct stat info { };
        if (::stat(at.c_str(), &info) == 0) {
            if (!S_ISDIR(info.st_mode))
                return std::make_error_code(std::errc::not_a_directory);
            break;
        }
        if (errno != ENOENT)
            return {errno, std::generic_category()};
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    for (auto at = missing.rbegin(); at != missing.rend(); ++at) {
        // The umask can only take bits away from 0700's; it never widens them.
        if (::mkdir(at->c_str(), 0700) != 0 && errno != EEXIST)
            return {errno, std::generic_category()};
    }
    return {};
}

std::error_code createOrTighten(const fs::path& folder)
{
    if (const std::error_code error = create(folder))
        return error;
    if (::chmod(folder.c_str(), 0700) != 0)
        return {errno, std::generic_category()};
    return {};
}

} // namespace zorvi::PrivateFolder
