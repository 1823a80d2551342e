#include "Support/FileContents.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <fstream>
#include <iterator>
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

RegularFile failedWith(RegularFile::Status status, int error = 0)
{
    return RegularFile {.status = status, .bytes = {}, .error = error};
}

} // namespace

std::optional<std::string> read(const std::filesystem::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::string contents((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return std::nullopt;
    return contents;
}

RegularFile readRegular(const std::filesystem::path& file, std::size_t maxBytes, FinalLink finalLink)
{
    using Status = RegularFile::Status;
    // O_NONBLOCK keeps the open of a FIFO without a writer from waiting for one;
    // for a regular file it changes nothing.
    const int flags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (finalLink == FinalLink::refuse ? O_NOFOLLOW : 0);
    const OpenDescriptor descriptor(::open(file.c_str(), flags));
    if (descriptor.get() < 0) {
        const int error = errno;
        return failedWith(error == ENOENT || error == ENOTDIR ? Status::missing : Status::failed, error);
    }
    struct stat info { };
    if (::fstat(descriptor.get(), &info) != 0)
        return failedWith(Status::failed, errno);
    if (!S_ISREG(info.st_mode))
        return failedWith(Status::notRegular);
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return failedWith(Status::tooLarge);

    // Straight into the result, sized as the file is once open and one byte
    // more, so that the read that finds the end has room: a large history
    // reads tens of thousands of small files. The file may grow while it is
    // read; one byte past the bound is enough to tell that it grew past it.
    RegularFile result;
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
        if (count < 0)
            return failedWith(Status::failed, errno);
        if (count == 0)
            break;
        const auto asked = bytes.size() - filled;
        filled += static_cast<std::size_t>(count);
        if (filled > maxBytes)
            return failedWith(Status::tooLarge);
        // A regular file read short, just at the size it had when opened, has
        // ended there: the read that would return nothing is one system call
        // per file saved, of the five a large history costs for each entry.
        if (static_cast<std::size_t>(count) < asked && filled == static_cast<std::size_t>(info.st_size))
            break;
    }
    bytes.resize(filled);
    return result;
}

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

} // namespace zorvi::FileContents
