#pragma once

#include "Support/FileSystemPort.h"

namespace zorvi {

// The file operations on the real disk.
class DiskFileSystem final : public FileSystemPort {
public:
    bool exists(const std::filesystem::path& path) override;
    void createPrivateFolder(const std::filesystem::path& folder) override;
    std::vector<std::string> list(const std::filesystem::path& folder) override;
    Bytes read(const std::filesystem::path& file) override;
    void writePrivate(const std::filesystem::path& file, const Bytes& data) override;
    void move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;
};

} // namespace zorvi
