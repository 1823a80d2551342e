#include "Support/DiskFileSystem.h"

#include "Support/AtomicFile.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, std::error_code error)
{
    throw fs::filesystem_error(what, path, error);
}

std::error_code lastError()
{
    return std::error_code(errno != 0 ? errno : EIO, std::generic_category());
}

} // namespace

bool DiskFileSystem::exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

void DiskFileSystem::createPrivateFolder(const fs::path& folder)
{
    fs::create_directories(folder);
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace);
}

std::vector<std::string> DiskFileSystem::list(const fs::path& folder)
{
    // The names as the folder gives them, without a path made for each: a
    // large history's folder holds tens of thousands.
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        fail("cannot list", folder, lastError());
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* item = ::readdir(directory);
        if (item == nullptr)
            break;
        const std::string_view name(item->d_name);
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    const int error = errno;
    ::closedir(directory);
    if (error != 0)
        fail("cannot list", folder, std::error_code(error, std::generic_category()));
    return names;
}

Bytes DiskFileSystem::read(const fs::path& file)
{
    // Straight into one buffer with few calls: opening a large history reads
    // tens of thousands of small files.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        fail("cannot open", file, lastError());
    struct stat status { };
    const bool sized = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0;
    const std::size_t expected = sized ? static_cast<std::size_t>(status.st_size) : 0;
    // A regular file is read at the size it has once open (the stores replace
    // files by renaming, never rewrite them in place); anything else to its end.
    Bytes data(sized ? expected : 4096);
    std::size_t filled = 0;
    while (!sized || filled < expected) {
        if (filled == data.size())
            data.resize(2 * data.size());
        const ssize_t count = ::read(descriptor, data.data() + filled, data.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const std::error_code error = lastError();
            ::close(descriptor);
            fail("cannot read", file, error);
        }
        if (count == 0)
            break;
        filled += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    data.resize(filled);
    return data;
}

void DiskFileSystem::writePrivate(const fs::path& file, const Bytes& data)
{
    const int error
        = AtomicFile::replace(file, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
    if (error != 0)
        fail("cannot write", file, std::error_code(error, std::generic_category()));
}

void DiskFileSystem::move(const fs::path& from, const fs::path& to)
{
    fs::rename(from, to);
}

void DiskFileSystem::remove(const fs::path& path)
{
    fs::remove_all(path);
}

} // namespace zorvi
