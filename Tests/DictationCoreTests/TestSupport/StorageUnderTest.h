#pragma once

#include "Support/DiskFileSystem.h"
#include "TestSupport/TempFolder.h"
#include "Twins/InMemoryFileSystem.h"

#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <set>
#include <string>

namespace zorvi::fixtures {

enum class Storage { disk, memory };

inline void PrintTo(Storage storage, std::ostream* out)
{
    *out << (storage == Storage::disk ? "disk" : "memory");
}

// A file system of either kind with an existing, empty root folder, so that
// a test of a file-backed store runs on the disk and on the in-memory twin alike.
class StorageUnderTest {
public:
    explicit StorageUnderTest(Storage kind)
    {
        if (kind == Storage::disk) {
            files = std::make_shared<DiskFileSystem>();
            root = m_temp.path();
        } else {
            memory = std::make_shared<InMemoryFileSystem>();
            files = memory;
            root = "/home/user/.local/share";
            files->createPrivateFolder(root);
        }
    }

    std::set<std::string> names(const std::filesystem::path& folder) const
    {
        const auto listed = files->list(folder);
        return {listed.begin(), listed.end()};
    }

    std::filesystem::perms permissionsOf(const std::filesystem::path& path) const
    {
        if (memory)
            return memory->permissions(path).value_or(std::filesystem::perms::none);
        return std::filesystem::status(path).permissions() & std::filesystem::perms::mask;
    }

    static std::string name(const ::testing::TestParamInfo<Storage>& info)
    {
        return info.param == Storage::disk ? "Disk" : "Memory";
    }

    std::shared_ptr<FileSystemPort> files;
    // Set only for the twin.
    std::shared_ptr<InMemoryFileSystem> memory;
    std::filesystem::path root;

private:
    TempFolder m_temp;
};

} // namespace zorvi::fixtures
