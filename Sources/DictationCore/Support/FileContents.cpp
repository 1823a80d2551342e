#include "Support/FileContents.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zorvi::FileContents {

namespace {

// Closes the descriptor however the read ends.
class OpenDescriptor {
public:
    explicit OpenDescriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    ~OpenDescriptor()
    {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
    }
    OpenDescriptor(const OpenDescriptor&) = delete;
    OpenDescriptor& operator=(const OpenDescriptor&) = delete;

    int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

RegularFile failedWith(RegularFile::Status status, int error = 0, std::string room = {})
{
    room.clear();
    return RegularFile {.status = status, .bytes = std::move(room), .error = error};
}

} // namespace

std::optional<std::string> read(const std::filesystem::path& file, std::size_t maxBytes)
{
    RegularFile contents = readRegular(file, maxBytes);
    if (contents.status != RegularFile::Status::read)
        return std::nullopt;
    return std::move(contents.bytes);
}

namespace {

// O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one;
// for a regular file it changes nothing.
int readFlags(FinalLink finalLink)
{
    return O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (finalLink == FinalLink::refuse ? O_NOFOLLOW : 0);
}

RegularFile readOpened(const OpenDescriptor& descriptor, std::size_t maxBytes, std::string room = {});

// A store reads every file of its folder at each start: with the access time
// updated, the first start after a change, and each day's first under
// relatime, writes every file's inode back as well, which made a large
// history's first open about a third slower. Only the file's owner may ask
// for this; anyone else's file opens as usual.
int openInFolder(int folder, const std::string& name, FinalLink finalLink)
{
    const int opened = ::openat(folder, name.c_str(), readFlags(finalLink) | O_NOATIME);
    if (opened >= 0 || errno != EPERM)
        return opened;
    return ::openat(folder, name.c_str(), readFlags(finalLink));
}

} // namespace

RegularFile readRegular(const std::filesystem::path& file, std::size_t maxBytes, FinalLink finalLink)
{
    return readOpened(OpenDescriptor(::open(file.c_str(), readFlags(finalLink))), maxBytes);
}

RegularFile readRegularAt(int folder, const std::string& name, std::size_t maxBytes, FinalLink finalLink)
{
    return readOpened(OpenDescriptor(openInFolder(folder, name, finalLink)), maxBytes);
}

RegularFile readRegularAt(
    int folder, const std::string& name, std::size_t maxBytes, std::string room, FinalLink finalLink)
{
    return readOpened(OpenDescriptor(openInFolder(folder, name, finalLink)), maxBytes, std::move(room));
}

namespace {

RegularFile readOpened(const OpenDescriptor& descriptor, std::size_t maxBytes, std::string room)
{
    using Status = RegularFile::Status;
    if (descriptor.get() < 0) {
        const int error = errno;
        return failedWith(
            error == ENOENT || error == ENOTDIR ? Status::missing : Status::failed, error, std::move(room));
    }
    struct stat info { };
    if (::fstat(descriptor.get(), &info) != 0)
        return failedWith(Status::failed, errno, std::move(room));
    if (!S_ISREG(info.st_mode))
        return failedWith(Status::notRegular, 0, std::move(room));
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return failedWith(Status::tooLarge, 0, std::move(room));

    // Straight into the result, sized as the file is once open and one byte
    // more, so that the read that finds the end has room: a large history
    // reads tens of thousands of small files. The file may grow while it is
    // read; one byte past the bound is enough to tell that it grew past it.
    RegularFile result;
    result.bytes = std::move(room);
    std::string& bytes = result.bytes;
    const std::size_t mostRoom = maxBytes < SIZE_MAX ? maxBytes + 1 : SIZE_MAX;
    bytes.resize(std::min(static_cast<std::size_t>(info.st_size), mostRoom - 1) + 1);
    std::size_t filled = 0;
    for (;;) {
        if (filled == bytes.size())
            bytes.resize(bytes.size() <= mostRoom / 2 ? 2 * bytes.size() : mostRoom);
        const ssize_t count = ::read(descriptor.get(), bytes.data() + filled, bytes.size() - filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0) {
            const int error = errno;
            return failedWith(Status::failed, error, std::move(bytes));
        }
        if (count == 0)
            break;
        const auto asked = bytes.size() - filled;
        filled += static_cast<std::size_t>(count);
        if (filled > maxBytes)
            return failedWith(Status::tooLarge, 0, std::move(bytes));
        // A regular file read short, just at the size it had when opened, has
        // ended there: the read that would return nothing is one system call
        // per file saved, of the five a large history costs for each entry.
        if (static_cast<std::size_t>(count) < asked && filled == static_cast<std::size_t>(info.st_size))
            break;
    }
    bytes.resize(filled);
    return result;
}

} // namespace

std::variant<std::string, ReadFailure> readAtMost(const std::filesystem::path& file, std::size_t maxBytes)
{
    RegularFile read = readRegular(file, maxBytes);
    switch (read.status) {
    case RegularFile::Status::read:
        return std::move(read.bytes);
    case RegularFile::Status::tooLarge:
        return ReadFailure::tooLarge;
    case RegularFile::Status::missing:
    case RegularFile::Status::notRegular:
    case RegularFile::Status::failed:
        break;
    }
    return ReadFailure::unreadable;
}

Appended appendRegular(const std::filesystem::path& file, std::string_view text, LineStart start)
{
    using Status = Appended::Status;
    // Read and write, so that the last byte can be looked at; O_NONBLOCK keeps a
    // FIFO from waiting for a reader, O_NOFOLLOW keeps a link from being followed.
    const OpenDescriptor descriptor(::open(
        file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (descriptor.get() < 0) {
        const int error = errno;
        const bool special = error == ELOOP || error == ENXIO || error == EISDIR;
        return Appended {.status = special ? Status::notRegular : Status::failed, .error = error};
    }
    struct stat info { };
    if (::fstat(descriptor.get(), &info) != 0)
        return Appended {.status = Status::failed, .error = errno};
    if (!S_ISREG(info.st_mode))
        return Appended {.status = Status::notRegular, .error = 0};
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        ::fchmod(descriptor.get(), info.st_mode & S_IRWXU);

    std::string line;
    if (start == LineStart::fresh && info.st_size > 0) {
        char last = '\n';
        if (::pread(descriptor.get(), &last, 1, info.st_size - 1) == 1 && last != '\n') {
            line.reserve(text.size() + 1);
            line.push_back('\n');
            line.append(text);
            text = line;
        }
    }
    while (!text.empty()) {
        const ssize_t count = ::write(descriptor.get(), text.data(), text.size());
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return Appended {.status = Status::failed, .error = count < 0 ? errno : EIO};
        text.remove_prefix(static_cast<std::size_t>(count));
    }
    return Appended {};
}

} // namespace zorvi::FileContents
