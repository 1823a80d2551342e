/*
 * Replaces files as a whole through a temporary in the same folder and clears temporaries that
 * interrupted writes left behind. replace() answers 0 or an error number; removeLeftovers()
 * answers how many files it removed. The checks read contents, folder entries and permission bits
 * from the real file system, inside a temporary folder for each test.
 */
#include "Support/AtomicFile.h"

#include "TestSupport/TempFolder.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace zorvi {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

// The mask drops the file type and keeps the permission bits. The struct starts zeroed, so a
// failed stat yields 0 and not a random mode.
unsigned mode(const fs::path& file)
{
    struct stat info { };
    ::stat(file.c_str(), &info);
    return info.st_mode & 0777;
}

TEST(AtomicFile, ReplacesContentsPrivatelyLeavingNoTemporary)
{
    fixtures::TempFolder folder;
    const fs::path file = folder / "server-token";
    {
        std::ofstream old(file);
        old << "an older and longer text";
    }
    // The old file is readable by group and others, so the 0600 expected below shows that the
    // replacement does not inherit the old mode.
    fs::permissions(
        file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    EXPECT_EQ(AtomicFile::replace(file, "new"), 0);
    EXPECT_EQ(contents(file), "new");
    EXPECT_EQ(mode(file), 0600u);
    EXPECT_EQ(entries(folder.path()), std::vector<std::string> {"server-token"});
}

TEST(AtomicFile, AnswersTheFailureAndKeepsTheOldFile)
{
    fixtures::TempFolder folder;
    EXPECT_EQ(AtomicFile::replace(folder / "missing" / "file", "text"), ENOENT);

    // A folder in the way of the rename: the old entry stays, no temporary is left.
    fs::create_directory(folder / "taken");
    std::ofstream(folder / "taken" / "inside") << "kept";
    EXPECT_NE(AtomicFile::replace(folder / "taken", "text"), 0);
    EXPECT_EQ(contents(folder / "taken" / "inside"), "kept");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string> {"taken"});
}

TEST(AtomicFile, TemporaryNamesAreRecognisedExactly)
{
    // The form is a dot, the target's name, ".tmp-" and exactly six letters or digits. With a
    // target given, the whole name must match, so "x.defaults.json" does not count as
    // "defaults.json".
    EXPECT_TRUE(AtomicFile::isTemporaryName(".defaults.json.tmp-Ab12Cd"));
    EXPECT_TRUE(AtomicFile::isTemporaryName(".defaults.json.tmp-Ab12Cd", "defaults.json"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".defaults.json.tmp-Ab12Cd", "other.json"));
    EXPECT_FALSE(AtomicFile::isTemporaryName(".x.defaults.json.tmp-Ab12Cd", "defaults.json"));
    for (const char* name : {"defaults.json.tmp-Ab12Cd", ".defaults.json.tmp-Ab12C", ".defaults.json.tmp-Ab12C!",
             ".defaults.json.tmp-Ab12Cde", ".tmp-Ab12Cd", "defaults.json", ".defaults.json.corrupt-20240501T093000Z"})
        EXPECT_FALSE(AtomicFile::isTemporaryName(name)) << name;
}

// A process killed between creating its temporary and renaming it leaves the
// temporary behind; the next one to open the file removes it.
TEST(AtomicFile, LeftoversOfInterruptedWritesAreRemovedOnceOld)
{
    fixtures::TempFolder folder;
    const fs::path file = folder / "defaults.json";
    ASSERT_EQ(AtomicFile::replace(file, "whole"), 0);
    const auto old = fs::file_time_type::clock::now() - std::chrono::minutes(5);
    for (const char* name : {".defaults.json.tmp-AAAAAA", ".defaults.json.tmp-b1c2d3", ".other.json.tmp-AAAAAA",
             ".defaults.json.tmp-young1"}) {
        // The unnamed stream closes at the end of this statement, so the write is finished before
        // the time is set back; a later flush would make the file young again.
        std::ofstream(folder / name) << "half a write";
        if (std::string_view(name) != ".defaults.json.tmp-young1")
            fs::last_write_time(folder / name, old);
    }
    // "folder" has six letters, so this name fits the pattern, and it is made old as well. Only
    // being a directory keeps it from removal.
    fs::create_directory(folder / ".defaults.json.tmp-folder");
    fs::last_write_time(folder / ".defaults.json.tmp-folder", old);

    // Only AAAAAA and b1c2d3 qualify. The others stay because they belong to another file, are too
    // recent or are a directory.
    EXPECT_EQ(AtomicFile::removeLeftovers(file), 2);
    std::vector<std::string> left = entries(folder.path());
    // Directory iteration has no set order, so the names are sorted before comparing.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left,
        (std::vector<std::string> {
            ".defaults.json.tmp-folder", ".defaults.json.tmp-young1", ".other.json.tmp-AAAAAA", "defaults.json"}));
    EXPECT_EQ(contents(file), "whole");
    EXPECT_EQ(AtomicFile::removeLeftovers(folder / "missing" / "defaults.json"), 0);
}

} // namespace
} // namespace zorvi
