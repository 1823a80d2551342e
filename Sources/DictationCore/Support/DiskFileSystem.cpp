#include "Support/DiskFileSystem.h"

#include "Support/AtomicFile.h"

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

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
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    return names;
}

Bytes DiskFileSystem::read(const fs::path& file)
{
    errno = 0;
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        fail("cannot open", file, lastError());
    Bytes data((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        fail("cannot read", file, lastError());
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
