/*
 * Replaces a file by writing a temporary beside it and renaming that over the target, and sweeps
 * up temporaries left by interrupted writes. The name built in replace and the pattern tested by
 * isTemporaryName must change together, or leftovers are no longer found.
 */
#include "Support/AtomicFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace zorvi::AtomicFile {

namespace {

// One write may take only part of the text, so the loop goes on with the rest; a call interrupted
// by a signal is repeated.
bool writeAll(int descriptor, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor, text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return true;
}

} // namespace

int replace(const std::filesystem::path& file, std::string_view text)
{
    // mkostemp creates the file exclusively, with mode 0600.
    std::string name(1, '.');
    name += file.filename().string();
    name += ".tmp-XXXXXX";
    // The temporary shares the target's folder because a rename cannot cross file systems. The
    // string is mutable since mkostemp writes the chosen name into it.
    std::string pattern = (file.parent_path() / name).string();
    const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        return errno;
    int error = 0;
    // Flushed before the rename, so that after a crash the target's name does not stand for data
    // that never reached the disk.
    if (!writeAll(descriptor, text) || ::fsync(descriptor) != 0)
        error = errno;
    // Closes on failure too, but keeps the earlier error.
    if (::close(descriptor) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(pattern.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(pattern.c_str());
        // The saved error is returned because unlink may have changed errno.
        return error;
    }
    // The new contents are already in place, so a failure from here on is not reported.
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return 0;
}

// A temporary younger than this may belong to a write still going on.
constexpr long inProgressSeconds = 60;

bool isTemporaryName(std::string_view name)
{
    constexpr std::string_view marker = ".tmp-";
    constexpr std::size_t randomLength = 6;
    // The shortest match has 13 characters, as in ".a.tmp-Ab12Cd": the dot, a one-letter name, the
    // marker and six random ones.
    if (name.size() < 1 + 1 + marker.size() + randomLength || name.front() != '.')
        return false;
    const std::string_view random = name.substr(name.size() - randomLength);
    const bool randomPart = std::all_of(random.begin(), random.end(),
        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    return randomPart && name.substr(name.size() - randomLength - marker.size(), marker.size()) == marker;
}

bool isTemporaryName(std::string_view name, std::string_view fileName)
{
    // The exact length leaves no room for a longer file name that merely begins with this one.
    return isTemporaryName(name) && name.size() == 1 + fileName.size() + std::string_view(".tmp-XXXXXX").size()
        && name.substr(1, fileName.size()) == fileName;
}

int removeLeftovers(const std::filesystem::path& file)
{
    const std::string fileName = file.filename().string();
    std::error_code error;
    std::filesystem::directory_iterator entries(file.parent_path().empty() ? "." : file.parent_path(), error);
    if (error)
        return 0;
    // Collected first, so that nothing is deleted while the folder is being read.
    std::vector<std::filesystem::path> leftovers;
    for (const auto& entry : entries) {
        if (isTemporaryName(entry.path().filename().string(), fileName))
            leftovers.push_back(entry.path());
    }
    int removed = 0;
    for (const auto& leftover : leftovers) {
        // Only plain files: unlink never follows a link, and a folder of that name is not ours.
        struct stat info { };
        if (::lstat(leftover.c_str(), &info) != 0 || S_ISDIR(info.st_mode))
            continue;
        // A modification time in the future gives a negative age, so that file is kept as well.
        if (::time(nullptr) - info.st_mtime < inProgressSeconds)
            continue;
        if (::unlink(leftover.c_str()) == 0)
            ++removed;
    }
    return removed;
}

} // namespace zorvi::AtomicFile
