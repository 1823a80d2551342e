#include "Support/DiskFileSystem.h"

#include "Support/AtomicFile.h"
#include "Support/FileContents.h"
#include "Support/FolderReadRing.h"
#include "Support/PrivateFolder.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <mutex>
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

// The rings of one quick reader, one for each thread reading at a time,
// kept between batches: setting one up costs as much as reading a few
// hundred files.
class RingPool {
public:
    std::unique_ptr<FolderReadRing> take()
    {
        {
            const std::lock_guard lock(m_lock);
            if (m_unavailable)
                return nullptr;
            if (!m_idle.empty()) {
                std::unique_ptr<FolderReadRing> ring = std::move(m_idle.back());
                m_idle.pop_back();
                return ring;
            }
        }
        std::unique_ptr<FolderReadRing> ring = FolderReadRing::make();
        if (!ring) {
            const std::lock_guard lock(m_lock);
            m_unavailable = true;
        }
        return ring;
    }
    void giveBack(std::unique_ptr<FolderReadRing> ring)
    {
        const std::lock_guard lock(m_lock);
        m_idle.push_back(std::move(ring));
    }

private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<FolderReadRing>> m_idle;
    bool m_unavailable {false};
};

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
    // Room for as many names as the folder's size can hold (on ext4 a name
    // takes at least twelve bytes of it), so that a long list is not copied
    // as it grows: room never filled is never touched.
    struct stat status { };
    if (::fstat(::dirfd(directory), &status) == 0 && status.st_size > 0)
        names.reserve(std::min<std::size_t>(static_cast<std::size_t>(status.st_size) / 12, std::size_t {1} << 20));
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
    return contentsOf(FileContents::readRegular(file, readBound()), file);
}

std::size_t DiskFileSystem::readBound() const
{
    return static_cast<std::size_t>(std::min<std::uintmax_t>(m_maxFileBytes, SIZE_MAX - 1));
}

std::shared_ptr<const int> DiskFileSystem::openFolder(const fs::path& folder)
{
    const int opened = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (opened < 0)
        return nullptr;
    return std::shared_ptr<const int>(new int(opened), [](const int* held) {
        ::close(*held);
        delete held;
    });
}

DiskFileSystem::FolderReader DiskFileSystem::reader(const fs::path& folder)
{
    // A folder that cannot be opened fails each read as a read by path would.
    const std::shared_ptr<const int> descriptor = openFolder(folder);
    if (!descriptor)
        return FileSystemPort::reader(folder);
    const std::size_t bound = readBound();
    return [this, descriptor, folder, bound](const std::string& name, std::string& into) {
        FileContents::RegularFile contents = FileContents::readRegularAt(*descriptor, name, bound, std::move(into));
        into = std::move(contents.bytes);
        // Throws for a failure, naming the file: the path is made only then,
        // as a large history reads one file per entry.
        if (contents.status != FileContents::RegularFile::Status::read)
            contentsOf(std::move(contents), folder / name);
    };
}

DiskFileSystem::QuickFolderReader DiskFileSystem::quickReader(const fs::path& folder)
{
    const std::shared_ptr<const int> descriptor = openFolder(folder);
    if (!descriptor)
        return FileSystemPort::quickReader(folder);
    const std::size_t bound = readBound();
    const auto rings = std::make_shared<RingPool>();
    return [descriptor, bound, rings](std::span<const std::string> names, std::span<FolderFile> into) {
        const std::size_t count = std::min(names.size(), into.size());
        for (std::size_t begin = 0; begin < count; begin += FolderReadRing::batchFiles) {
            const std::size_t size = std::min(FolderReadRing::batchFiles, count - begin);
            for (std::size_t index = begin; index < begin + size; ++index)
                into[index].read = false;
            std::unique_ptr<FolderReadRing> ring = rings->take();
            if (ring && ring->read(*descriptor, names.subspan(begin, size), into.subspan(begin, size)))
                rings->giveBack(std::move(ring));
            // What the ring left unread (a file too large for it, one not the
            // user's own, a failure) is read the careful way, which tells why.
            for (std::size_t index = begin; index < begin + size; ++index) {
                if (into[index].read)
                    continue;
                FileContents::RegularFile contents
                    = FileContents::readRegularAt(*descriptor, names[index], bound, std::move(into[index].bytes));
                into[index].read = contents.status == FileContents::RegularFile::Status::read;
                into[index].bytes = std::move(contents.bytes);
            }
        }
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
