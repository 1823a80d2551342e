/*
 * Runs one storage contract against a disk and a memory implementation, then tests what a real
 * disk adds: pipes, size limits, access times and the umask. The parameterised fixture supplies a
 * storage and its root, below which the tests build their own folders. A folder can be read in two
 * ways: a careful reader throws for a name it cannot read, while a quick one fills a result slot
 * per name. The tests hold the second to the outcome of the first.
 */
#include "Support/FolderReadRing.h"
#include "TestSupport/PlantedFifo.h"
#include "TestSupport/ScopedUmask.h"
#include "TestSupport/StorageUnderTest.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <sys/stat.h>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

using fixtures::Storage;

class FileSystemTest : public ::testing::TestWithParam<Storage> {
protected:
    fixtures::StorageUnderTest m_storage {GetParam()};
    // This reference and the next point into m_storage, so m_storage has to stay declared above
    // them.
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
    // The second text is shorter than the first, so writing over the old bytes without truncating
    // would leave the tail of the longer text behind.
    m_files->writePrivate(folder / "f", bytesOf("second"));
    EXPECT_EQ(m_files->read(folder / "f"), bytesOf("second"));
    EXPECT_EQ(permissionsOf(folder / "f"), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(names(folder), std::set<std::string> {"f"});

    // Both writes fail, the first for a missing parent and the second because its target is a
    // folder. The listing afterwards shows that a failed write leaves no temporary file either.
    EXPECT_THROW(m_files->writePrivate(m_root / "missing" / "f", bytesOf("x")), fs::filesystem_error);
    EXPECT_THROW(m_files->writePrivate(folder, bytesOf("x")), fs::filesystem_error);
    EXPECT_EQ(names(folder), std::set<std::string> {"f"});
}

TEST_P(FileSystemTest, MovesFoldersWithTheirContentAndRemovesWholeTrees)
{
    m_files->createPrivateFolder(m_root / "store" / "inner");
    m_files->writePrivate(m_root / "store" / "inner" / "f", bytesOf("x"));
    m_files->writePrivate(m_root / "store" / "g", bytesOf("y"));
    // Starts with the same letters as "store" but does not lie inside it, so a move that matched
    // paths by plain text prefix would wrongly carry it along.
    m_files->createPrivateFolder(m_root / "store.aside-not-inside");

    m_files->move(m_root / "store", m_root / "moved");
    EXPECT_FALSE(m_files->exists(m_root / "store"));
    EXPECT_EQ(names(m_root / "moved"), (std::set<std::string> {"inner", "g"}));
    EXPECT_EQ(m_files->read(m_root / "moved" / "inner" / "f"), bytesOf("x"));
    EXPECT_EQ(names(m_root), (std::set<std::string> {"moved", "store.aside-not-inside"}));
    EXPECT_THROW(m_files->move(m_root / "store", m_root / "again"), fs::filesystem_error);

    m_files->remove(m_root / "moved");
    EXPECT_FALSE(m_files->exists(m_root / "moved"));
    // Removing what is already gone is no error, whereas listing or reading it throws.
    EXPECT_NO_THROW(m_files->remove(m_root / "moved"));
    EXPECT_THROW(m_files->list(m_root / "moved"), fs::filesystem_error);
    EXPECT_THROW(m_files->read(m_root / "moved"), fs::filesystem_error);
}

// Whatever way the storage reads a folder quickly, each name's outcome is
// the careful read's: across batches, past the size a batch takes whole, and
// for names that are no file, whatever the places held before.
TEST_P(FileSystemTest, AQuickReadOfAFolderGivesWhatReadingEachFileGives)
{
    const fs::path folder = m_root / "history";
    m_files->createPrivateFolder(folder);
    // A folder under a file's name, listed second; "missing.json", listed first, is not created at
    // all.
    m_files->createPrivateFolder(folder / "inner.json");
    std::vector<std::string> names {"missing.json", "inner.json"};
    // Sizes grow by 3 bytes per index, from an empty e0 to 897 bytes for e299. Three files depart
    // from this to probe the limit: e7 has exactly fileBytes, e8 one byte more and e9 three times
    // as much.
    for (int index = 0; index < 300; ++index) {
        const std::string name = "e" + std::to_string(index) + ".json";
        const std::size_t size = index == 7 ? FolderReadRing::fileBytes
            : index == 8                    ? FolderReadRing::fileBytes + 1
            : index == 9                    ? 3 * FolderReadRing::fileBytes
                                            : static_cast<std::size_t>(index * 3);
        // The fill letter changes with the index, so content delivered to a neighbour's slot would
        // be noticed.
        m_files->writePrivate(folder / name, bytesOf(std::string(size, static_cast<char>('a' + index % 26))));
        names.push_back(name);
    }
    // The slots start with stale bytes and read set to true, so a slot the quick reader forgets to
    // write fails the checks below.
    std::vector<FileSystemPort::FolderFile> files(names.size(), {.bytes = "left from before", .read = true});
    m_files->quickReader(folder)(names, files);

    const FileSystemPort::FolderReader careful = m_files->reader(folder);
    for (std::size_t index = 0; index < names.size(); ++index) {
        SCOPED_TRACE(names[index]);
        std::string expected;
        try {
            careful(names[index], expected);
        } catch (const fs::filesystem_error&) {
            // Where the careful reader throws, the quick one reports read as false; the bytes left
            // in such a slot are not compared.
            EXPECT_FALSE(files[index].read);
            continue;
        }
        EXPECT_TRUE(files[index].read);
        EXPECT_EQ(files[index].bytes, expected);
    }
    // The loop proves that the two readers agree. These lines pin that the missing name and the
    // folder do fail.
    EXPECT_FALSE(files[0].read);
    EXPECT_FALSE(files[1].read);
}

INSTANTIATE_TEST_SUITE_P(
    Storage, FileSystemTest, ::testing::Values(Storage::disk, Storage::memory), fixtures::StorageUnderTest::name);

// What the disk alone can hold where a store expects a file, read by path
// and through a reader of the folder alike.
TEST(DiskFileSystem, APipeAFolderOrAnOversizedFileIsRefusedWithoutReading)
{
    for (const bool throughFolder : {false, true}) {
        SCOPED_TRACE(throughFolder ? "through a reader of the folder" : "by path");
        fixtures::TempFolder folder;
        // The argument is the size limit in bytes: a file of exactly 1024 is read, one of 1025 is
        // refused.
        DiskFileSystem files(1024);
        const FileSystemPort::FolderReader byName = files.reader(folder.path());
        const auto read = [&](const std::string& name) {
            if (!throughFolder)
                return files.read(folder / name);
            // Filled beforehand, so a reader that appended instead of replacing would return more
            // than the 1024 bytes expected for "full".
            std::string into = "left from an earlier file";
            byName(name, into);
            return bytesOf(into);
        };
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is read.
        std::ofstream(folder / "full") << std::string(1024, 'x');
        std::ofstream(folder / "over") << std::string(1025, 'x');
        fs::create_directory(folder / "inner");
        EXPECT_EQ(read("full").size(), 1024U);
        EXPECT_THROW(read("over"), fs::filesystem_error);
        EXPECT_THROW(read("inner"), fs::filesystem_error);
        try {
            read("missing");
            ADD_FAILURE() << "a missing file was read";
        } catch (const fs::filesystem_error& error) {
            // The code tells a missing file from a refused one, and the error carries the full
            // path even when the reader was given a bare name.
            EXPECT_EQ(error.code(), std::make_error_code(std::errc::no_such_file_or_directory));
            EXPECT_EQ(error.path1(), folder / "missing");
        }

        // Opening a pipe for reading normally blocks until a writer opens it. The returned() call
        // comes straight after the read, before hung() is asked.
        fixtures::PlantedFifo pipe(folder / "entry.json");
        EXPECT_THROW(read("entry.json"), fs::filesystem_error);
        pipe.returned();
        EXPECT_FALSE(pipe.hung()) << "the read waited for a writer";
    }
}

// A store reads every file of its folder at each start, quickly or one by
// one; that must not write every file's inode back. An access time older than the last change is one
// a plain read sets to now under relatime, the usual mount option.
TEST(DiskFileSystem, AFolderReadThroughItsReaderKeepsTheFilesAccessTimes)
{
    fixtures::TempFolder folder;
    DiskFileSystem files;
    std::ofstream(folder / "entry.json") << "sealed";
    // The access time is set far back, while UTIME_OMIT leaves the modification time as just
    // written. Access is thus older than the last change, the case in which relatime would update
    // it.
    const timespec times[2] {{.tv_sec = 1'000'000'000, .tv_nsec = 0}, {.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (folder / "entry.json").c_str(), times, 0), 0);

    std::string into;
    files.reader(folder.path())("entry.json", into);
    EXPECT_EQ(into, "sealed");
    std::vector<FileSystemPort::FolderFile> quick(1);
    files.quickReader(folder.path())(std::vector<std::string> {"entry.json"}, quick);
    EXPECT_EQ(quick[0].bytes, "sealed");
    struct stat info { };
    ASSERT_EQ(::stat((folder / "entry.json").c_str(), &info), 0);
    // Checked after both reads, so an update by either reader would show.
    EXPECT_EQ(info.st_atim.tv_sec, 1'000'000'000);
}

TEST(DiskFileSystem, PrivateFoldersAreMadeSoAllTheWayDownUnderAnyUmask)
{
    fixtures::TempFolder folder;
    // With this umask an ordinary mkdir would give 0755, so owner-only folders show that the mode
    // does not depend on the umask or on the depth of the folder.
    const fixtures::ScopedUmask umask(022);
    DiskFileSystem files;
    files.createPrivateFolder(folder / "data" / "Zorvi" / "history");
    for (const fs::path& made : {folder / "data", folder / "data" / "Zorvi", folder / "data" / "Zorvi" / "history"})
        EXPECT_EQ(fs::status(made).permissions() & fs::perms::mask, fs::perms::owner_all) << made;
    std::ofstream(folder / "file") << "x";
    EXPECT_THROW(files.createPrivateFolder(folder / "file" / "inner"), fs::filesystem_error);
}

} // namespace
} // namespace zorvi
