#include "Platform/Clipboard/PipeHolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace zorvi::PipeHolder {

bool holds(pid_t pid, int fd)
{
    struct stat status { };
    if (pid <= 0 || fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode))
        return false;
    // The kernel names a pipe's descriptor by its inode, the same at both ends.
    char pipeName[40] {};
    std::snprintf(pipeName, sizeof pipeName, "pipe:[%llu]", static_cast<unsigned long long>(status.st_ino));
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* descriptors = opendir(folder.c_str());
    if (!descriptors)
        return false;
    bool found = false;
    char target[64] {};
    while (const dirent* entry = readdir(descriptors)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && static_cast<std::size_t>(length) == std::strlen(pipeName)
            && std::memcmp(target, pipeName, static_cast<std::size_t>(length)) == 0) {
            found = true;
            break;
        }
    }
    closedir(descriptors);
    return found;
}

bool available()
{
    return access("/proc/self/fd", R_OK) == 0;
}

} // namespace zorvi::PipeHolder
