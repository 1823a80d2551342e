#include "Platform/Clipboard/PipeHolder.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

namespace zorvi::PipeHolder {

namespace {

// A process gone, or a descriptor closed while it was read, holds nothing;
// any other failure is a look not made.
bool gone(int error)
{
    return error == ENOENT || error == ESRCH;
}

} // namespace

Answer holds(pid_t pid, int fd)
{
    struct stat status { };
    if (pid <= 0 || fstat(fd, &status) != 0 || !S_ISFIFO(status.st_mode))
        return Answer::holdsNot;
    // The kernel names a pipe's descriptor by its inode, the same at both ends.
    char pipeName[40] {};
    std::snprintf(pipeName, sizeof pipeName, "pipe:[%llu]", static_cast<unsigned long long>(status.st_ino));
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* descriptors = opendir(folder.c_str());
    if (!descriptors)
        return gone(errno) ? Answer::holdsNot : Answer::cannotTell;
    Answer answer = Answer::holdsNot;
    char target[64] {};
    while (const dirent* entry = readdir(descriptors)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = readlink(link.c_str(), target, sizeof target - 1);
        if (length < 0 && !gone(errno))
            answer = Answer::cannotTell;
        if (length > 0 && static_cast<std::size_t>(length) == std::strlen(pipeName)
            && std::memcmp(target, pipeName, static_cast<std::size_t>(length)) == 0) {
            answer = Answer::holds;
            break;
        }
    }
    closedir(descriptors);
    return answer;
}

bool available()
{
    return access("/proc/self/fd", R_OK) == 0;
}

} // namespace zorvi::PipeHolder
