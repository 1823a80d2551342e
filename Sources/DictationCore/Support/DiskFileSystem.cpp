#include "Support/DiskFileSystem.h"

#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Support/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace zorvi {

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what, const fs::path& path, std::error_code error)
{
    throw fs::filesystem_error(what, path, error);
}

} // namespace

bool DiskFileSystem::exists(const fs::path& path)
{
    std::error_code ignored;
    return fs::exists(fs::symlink_status(path, ignored));
}

DiskFileSystem::DiskFileSystem(std::uintmax_t maxFileBytes)
    : m_maxFileBytes(maxFileBytes)
{ }

void DiskFileSystem::createPrivateFolder(const fs::path& folder)
{
    if (const std::error_code error = PrivateFolder::createOrTighten(folder))
        fail("cannot create a private folder", folder, error);
}

std::vector<std::string> DiskFileSystem::list(const fs::path& folder)
{
    // The names as the folder gives them, without a path made for each: a
    // large history's folder holds tens of thousands.
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr)
        fail("cannot list", folder, std::error_code(errno, std::generic_category()));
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
    const auto bound = static_cast<std::size_t>(std::min<std::uintmax_t>(m_maxFileBytes, SIZE_MAX - 1));
    return contentsOf(FileContents::readRegular(file, bound), file);
}

DiskFileSystem::FolderReader DiskFileSystem::reader(const fs::path& folder)
{
    // A folder that cannot be opened fails each read as a read by path would.
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return FileSystemPort::reader(folder);
    const std::shared_ptr<const int> descriptor(new int(opened), [](const int* held) {
        ::close(*held);
        delete held;
    });
    const auto bound = static_cast<std::size_t>(std::min<std::uintmax_t>(m_maxFileBytes, SIZE_MAX - 1));
    return [this, descriptor, folder, bound](const std::string& name, std::string& into) {
        FileContents::RegularFile contents = FileContents::readRegularAt(*descriptor, name, bound, std::move(into));
        into = std::move(contents.bytes);
        // Throws for a failure, naming the file: the path is made only then,
        // as a large history reads one file per entry.
        if (contents.status != FileContents::RegularFile::Status::read)
            contentsOf(std::move(contents), folder / name);
    };
}

Bytes DiskFileSystem::contentsOf(FileContents::RegularFile contents, const fs::path& file) const
{
    switch (contents.status) {
    case FileContents::RegularFile::Status::read:
        return bytesOf(contents.bytes);
    case FileContents::RegularFile::Status::missing:
    case FileContents::RegularFile::Status::failed:
        fail("cannot read", file, std::error_code(contents.error != 0 ? contents.error : EIO, std::generic_category()));
    case FileContents::RegularFile::Status::notRegular:
        fail("not a regular file", file, std::make_error_code(std::errc::invalid_argument));
    case FileContents::RegularFile::Status::tooLarge:
        fail("larger than any file of this store", file, std::make_error_code(std::errc::file_too_large));
    }
    fail("cannot read", file, std::make_error_code(std::errc::io_error));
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
