#include "TestSupport/StorageUnderTest.h"

#include <gtest/gtest.h>
#include <set>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

using fixtures::Storage;

class FileSystemTest : public ::testing::TestWithParam<Storage> {
protected:
    fixtures::StorageUnderTest m_storage {GetParam()};
    const std::shared_ptr<FileSystemPort>& m_files = m_storage.files;
    const fs::path& m_root = m_storage.root;

    std::set<std::string> names(const fs::path& folder) const { return m_storage.names(folder); }
    fs::perms permissionsOf(const fs::path& path) const { return m_storage.permissionsOf(path); }
};

TEST_P(FileSystemTest, WritesReplaceWholeFilesPrivatelyAndLeaveNoTemporaryFile)
{
    const fs::path folder = m_root / "a" / "b";
    m_files->createPrivateFolder(folder);
    EXPECT_EQ(permissionsOf(folder), fs::perms::owner_all);
    m_files->writePrivate(folder / "f", bytesOf("first, longer content"));
    m_files->writePrivate(folder / "f", bytesOf("second"));
    EXPECT_EQ(m_files->read(folder / "f"), bytesOf("second"));
    EXPECT_EQ(permissionsOf(folder / "f"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(folder), std::set<std::string> {"f"});

    EXPECT_THROW(m_files->writePrivate(m_root / "missing" / "f", bytesOf("x")), fs::filesystem_error);
    EXPECT_THROW(m_files->writePrivate(folder, bytesOf("x")), fs::filesystem_error);
    EXPECT_EQ(names(folder), std::set<std::string> {"f"});
}

TEST_P(FileSystemTest, MovesFoldersWithTheirContentAndRemovesWholeTrees)
{
    m_files->createPrivateFolder(m_root / "store" / "inner");
    m_files->writePrivate(m_root / "store" / "inner" / "f", bytesOf("x"));
    m_files->writePrivate(m_root / "store" / "g", bytesOf("y"));
    m_files->createPrivateFolder(m_root / "store.aside-not-inside");

    m_files->move(m_root / "store", m_root / "moved");
    EXPECT_FALSE(m_files->exists(m_root / "store"));
    EXPECT_EQ(names(m_root / "moved"), (std::set<std::string> {"inner", "g"}));
    EXPECT_EQ(m_files->read(m_root / "moved" / "inner" / "f"), bytesOf("x"));
    EXPECT_EQ(names(m_root), (std::set<std::string> {"moved", "store.aside-not-inside"}));
    EXPECT_THROW(m_files->move(m_root / "store", m_root / "again"), fs::filesystem_error);

    m_files->remove(m_root / "moved");
    EXPECT_FALSE(m_files->exists(m_root / "moved"));
    EXPECT_NO_THROW(m_files->remove(m_root / "moved"));
    EXPECT_THROW(m_files->list(m_root / "moved"), fs::filesystem_error);
    EXPECT_THROW(m_files->read(m_root / "moved"), fs::filesystem_error);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, FileSystemTest, ::testing::Values(Storage::disk, Storage::memory), fixtures::StorageUnderTest::name);

} // namespace
} // namespace zorvi
