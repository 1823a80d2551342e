#pragma once

#include "Support/FileContents.h"
#include "Support/FileSystemPort.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zorvi {

// The file operations on the real disk. Reads take regular files only, and
// only up to a bound, so a pipe, a device or a runaway file planted where a
// store keeps its data never hangs or swamps the application.
class DiskFileSystem final : public FileSystemPort {
public:
    // The longest recording a store keeps, twenty minutes of 16 kHz 16-bit PCM
    // (38.4 MB), with room to spare.
    static constexpr std::uintmax_t defaultMaxFileBytes = 64 * 1024 * 1024;

    explicit DiskFileSystem(std::uintmax_t maxFileBytes = defaultMaxFileBytes);

    bool exists(const std::filesystem::path& path) override;
    void createPrivateFolder(const std::filesystem::path& folder) override;
    std::vector<std::string> list(const std::filesystem::path& folder) override;
    Bytes read(const std::filesystem::path& file) override;
    FolderReader reader(const std::filesystem::path& folder) override;
    // Reads in batches through the kernel's submission rings where it has
    // them (see FolderReadRing), and each file on its own where it has not.
    QuickFolderReader quickReader(const std::filesystem::path& folder) override;
    void writePrivate(const std::filesystem::path& file, const Bytes& data) override;
    void move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;

private:
    // The most bytes a read takes, as a size.
    std::size_t readBound() const;
    // A descriptor of the open folder, closed with its last holder; nothing when it cannot be opened.
    static std::shared_ptr<const int> openFolder(const std::filesystem::path& folder);
    Bytes contentsOf(FileContents::RegularFile contents, const std::filesystem::path& file) const;

    std::uintmax_t m_maxFileBytes;
};

} // namespace zorvi
