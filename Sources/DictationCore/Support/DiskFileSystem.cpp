#include "Support/DiskFileSystem.h"

#include "Support/Clock.h"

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
    // A hidden name of its own beside the file, so the rename stays on one file system.
    const fs::path temporary = file.parent_path() / ("." + file.filename().string() + ".tmp-" + makeUuid());
    {
        errno = 0;
        std::ofstream stream(temporary, std::ios::binary | std::ios::trunc);
        if (!stream)
            fail("cannot create", temporary, lastError());
        std::error_code error;
        fs::permissions(temporary, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace, error);
        stream.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        stream.close();
        if (!error && !stream)
            error = lastError();
        if (error) {
            std::error_code ignored;
            fs::remove(temporary, ignored);
            fail("cannot write", temporary, error);
        }
    }
    std::error_code error;
    fs::rename(temporary, file, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        fail("cannot replace", file, error);
    }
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
