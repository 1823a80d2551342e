#include "PrivateFolder.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvi::PrivateFolder {

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

} // namespace

std::error_code ensure(const std::filesystem::path& folder)
{
    if (const auto parent = folder.parent_path(); !parent.empty()) {
        std::error_code error;
        std::filesystem::create_directories(parent, error);
        if (error)
            return error;
    }
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return lastError();

    // Everything below works on the opened folder itself, so that it cannot be
    // swapped for a link between the check and the change of mode.
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0)
        return lastError();
    struct stat info { };
    std::error_code error;
    if (::fstat(descriptor, &info) != 0)
        error = lastError();
    else if (info.st_uid != ::geteuid())
        error = std::make_error_code(std::errc::permission_denied);
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(descriptor, 0700) != 0)
        error = lastError();
    ::close(descriptor);
    return error;
}

bool isOwn(const std::filesystem::path& folder)
{
    struct stat info { };
    return ::lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

} // namespace zorvi::PrivateFolder
