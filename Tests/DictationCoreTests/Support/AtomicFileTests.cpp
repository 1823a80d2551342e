#include "Support/AtomicFile.h"

#include "TestSupport/TempFolder.h"

#include <cerrno>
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

} // namespace
} // namespace zorvi
