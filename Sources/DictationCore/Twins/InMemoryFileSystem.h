#pragma once

#include "Support/FileSystemPort.h"

#include <atomic>
#include <map>
#include <optional>
#include <set>
#include <utility>

namespace zorvi {

// A file system in memory with the same rules as the disk: parents must exist,
// a folder moves with everything in it, a file cannot be listed. A test can
// make any operation on one path fail, and can count the calls. Reads may come
// from several threads at once, as the port allows.
class InMemoryFileSystem final : public FileSystemPort {
public:
    enum class Operation { create, list, read, write, move, remove };

    InMemoryFileSystem();

    bool exists(const std::filesystem::path& path) override;
    void createPrivateFolder(const std::filesystem::path& folder) override;
    std::vector<std::string> list(const std::filesystem::path& folder) override;
    Bytes read(const std::filesystem::path& file) override;
    void writePrivate(const std::filesystem::path& file, const Bytes& data) override;
    void move(const std::filesystem::path& from, const std::filesystem::path& to) override;
    void remove(const std::filesystem::path& path) override;

    // From now on the operation on this path fails with "permission denied";
    // for `move` the path is the source.
    void refuse(Operation operation, const std::filesystem::path& path);
    void allow(Operation operation, const std::filesystem::path& path);

    bool isFolder(const std::filesystem::path& path) const;
    // The content of a file; nothing for a folder or a missing path.
    std::optional<Bytes> contents(const std::filesystem::path& path) const;
    std::optional<std::filesystem::perms> permissions(const std::filesystem::path& path) const;
    // Every call of the port so far.
    int calls() const { return m_calls.load(); }

private:
    struct Node {
        std::optional<Bytes> file; // none for a folder
        std::filesystem::perms permissions;
    };

    static std::string key(const std::filesystem::path& path);
    void check(Operation operation, const std::string& path, const char* what);
    const Node* find(const std::string& path) const;
    void requireFolder(const std::string& path, const char* what) const;

    std::map<std::string, Node> m_nodes {};
    std::set<std::pair<Operation, std::string>> m_refused {};
    // Counted from every thread that reads at once.
    std::atomic<int> m_calls {0};
};

} // namespace zorvi
