/*
 * Checks on real folders how a version gets installed, rolled back or refused, how the kind of
 * install is told from the executable's path, and how a program replaced on disk is noticed. Most
 * tests build small version folders with `writeVersionFolder` and then take away or swap one
 * piece. The last test covers the reading of a resource file beside the executable.
 */
#include "Adapters/Updates/ReplacedExecutableWatch.h"
#include "Adapters/Updates/UpdateInstaller.h"
#include "Platform/System/InstallLocation.h"
#include "Shell/WhatsNewLaunch.h"
#include "TestSupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>

namespace zorvi::app {
namespace {

namespace fs = std::filesystem;

// Writes just what `checkUnpacked` asks for: an executable, both libraries and an `Info.json` with
// the version. A test can then remove or replace one of them and know what the refusal is about.
void writeVersionFolder(const fs::path& folder, const std::string& version)
{
    fs::create_directories(folder);
    std::ofstream(folder / "zorvi") << "#!/bin/sh\n";
    // A stream creates files without the execute permission, and a program that lacks it would not
    // count as executable.
    fs::permissions(folder / "zorvi", fs::perms::owner_all, fs::perm_options::add);
    std::ofstream(folder / "libzorvi-app.so") << "ELF";
    std::ofstream(folder / "libzorvi-audio.so") << "ELF";
    std::ofstream(folder / "Info.json") << R"({"ZorviVersion": ")" << version << R"("})";
}

// Starts with 1.4.0 as current and 1.3.0 as previous. Installing 1.5.0 moves both links up by one
// and removes 1.3.0, which no link names any more.
TEST(UpdateInstaller, KeepsOneVersionToRollBackTo)
{
    fixtures::TempFolder temp;
    const fs::path root = temp / "zorvi";
    writeVersionFolder(root / "1.3.0", "1.3.0");
    writeVersionFolder(root / "1.4.0", "1.4.0");
    fs::create_directory_symlink("1.4.0", root / "current");
    fs::create_directory_symlink("1.3.0", root / "previous");
    fs::create_directories(root / "notes");
    writeVersionFolder(temp / "staged", "1.5.0");

    UpdateInstaller installer(root);
    // Both calls return a failure if there is one, so a false result means success.
    EXPECT_FALSE(UpdateInstaller::checkUnpacked(temp / "staged", AppVersion {1, 5, 0}, "zorvi"));
    ASSERT_FALSE(installer.install(temp / "staged", "1.5.0"));
    EXPECT_EQ(installer.linked("current"), "1.5.0");
    EXPECT_EQ(installer.linked("previous"), "1.4.0");
    EXPECT_TRUE(fs::exists(root / "1.4.0" / "zorvi"));
    EXPECT_FALSE(fs::exists(root / "1.3.0"));
    // The staged folder is moved into the root, not copied, so nothing stays behind.
    EXPECT_FALSE(fs::exists(temp / "staged"));
    // Folders that are not versions are not ours to remove.
    EXPECT_TRUE(fs::exists(root / "notes"));

    // Rolling back swaps the two links, so 1.5.0 stays on disk as the previous version.
    ASSERT_FALSE(installer.rollBack());
    EXPECT_EQ(installer.linked("current"), "1.4.0");
    EXPECT_EQ(installer.linked("previous"), "1.5.0");
    EXPECT_EQ(
        InstallLocation::detect(root / "1.4.0" / "zorvi", temp / "build").kind, InstallLocation::Kind::selfManaged);
}

// The version in `Info.json` has to be the one expected, and a folder without any files is refused
// as well.
TEST(UpdateInstaller, RefusesAnArchiveThatIsNotTheSignedVersion)
{
    fixtures::TempFolder temp;
    writeVersionFolder(temp / "other", "1.6.0");
    EXPECT_TRUE(UpdateInstaller::checkUnpacked(temp / "other", AppVersion {1, 5, 0}, "zorvi"));
    fs::create_directories(temp / "empty");
    EXPECT_TRUE(UpdateInstaller::checkUnpacked(temp / "empty", AppVersion {1, 5, 0}, "zorvi"));
}

// A signed archive still may not bring a link where the program belongs:
// the installed version would run whatever the link names.
TEST(UpdateInstaller, RefusesAnArchiveWhoseExecutableIsALink)
{
    // One target lies outside the folder, the other is the real program beside the link. Both are
    // refused, so it is the link itself that counts and not where it leads.
    for (const char* target : {"/bin/true", "zorvi-real"}) {
        SCOPED_TRACE(target);
        fixtures::TempFolder temp;
        writeVersionFolder(temp / "staged", "1.5.0");
        fs::rename(temp / "staged" / "zorvi", temp / "staged" / "zorvi-real");
        fs::create_symlink(target, temp / "staged" / "zorvi");
        const auto refused = UpdateInstaller::checkUnpacked(temp / "staged", AppVersion {1, 5, 0}, "zorvi");
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->detail, "no executable zorvi in the archive");
    }
}

// Without the application library beside it the installed executable could
// only hand over; without the audio module no recording would be encoded.
TEST(UpdateInstaller, RefusesAnArchiveWithoutEitherLibrary)
{
    const struct {
        std::string name;
        std::string refusal;
    } libraries[] = {
        {"libzorvi-app.so", "no application library libzorvi-app.so in the archive"},
        {"libzorvi-audio.so", "no audio module libzorvi-audio.so in the archive"},
    };
    for (const auto& library : libraries) {
        // Two libraries, each once missing and once a link, make four cases with the same refusal
        // for both ways.
        for (const bool link : {false, true}) {
            SCOPED_TRACE(library.name + (link ? ": a link" : ": missing"));
            fixtures::TempFolder temp;
            writeVersionFolder(temp / "staged", "1.5.0");
            if (link)
                fs::rename(temp / "staged" / library.name, temp / "staged" / ("real-" + library.name));
            // In the link case the file was renamed just before, so this finds nothing to remove,
            // which is no error.
            fs::remove(temp / "staged" / library.name);
            if (link)
                fs::create_symlink("real-" + library.name, temp / "staged" / library.name);
            const auto refused = UpdateInstaller::checkUnpacked(temp / "staged", AppVersion {1, 5, 0}, "zorvi");
            ASSERT_TRUE(refused);
            EXPECT_EQ(refused->detail, library.refusal);
        }
    }
}

// The same files make a different kind of install depending on where they lie: in a version folder
// with a `current` link, in a plain folder, or in the build folder passed as second argument.
TEST(InstallLocation, TellsBuildSelfManagedAndDistributionInstallsApart)
{
    fixtures::TempFolder temp;
    writeVersionFolder(temp / "opt" / "1.4.0", "1.4.0");
    writeVersionFolder(temp / "lib" / "zorvi", "1.4.0");
    writeVersionFolder(temp / "build", "1.4.0");
    fs::create_directory_symlink("1.4.0", temp / "opt" / "current");

    const auto self = InstallLocation::detect(temp / "opt" / "current" / "zorvi", temp / "build");
    EXPECT_EQ(self.kind, InstallLocation::Kind::selfManaged);
    EXPECT_EQ(self.versionFolder, "1.4.0");
    // The version folder is reported as 1.4.0, the link resolved, but the relaunch goes through
    // `current` so that it follows a later switch.
    EXPECT_EQ(self.relaunchExecutable(), self.root / "current" / "zorvi");
    EXPECT_EQ(InstallLocation::detect(temp / "lib" / "zorvi" / "zorvi", temp / "build").kind,
        InstallLocation::Kind::distribution);
    EXPECT_EQ(InstallLocation::detect(temp / "build" / "zorvi", temp / "build").kind, InstallLocation::Kind::buildTree);
    // Without `Info.json` the folder no longer counts as an installed app.
    fs::remove(temp / "lib" / "zorvi" / "Info.json");
    EXPECT_FALSE(InstallLocation::detect(temp / "lib" / "zorvi" / "zorvi", temp / "build").isAppBundle());
}

// Here the files are replaced from outside, so being ready means only that a newer version already
// lies on disk. Installing it moves no files: it relaunches the same path and quits.
TEST(ReplacedExecutableWatch, ANewerExecutableOnDiskIsReadyAndOnlyRelaunches)
{
    fixtures::TempFolder temp;
    const fs::path folder = temp / "lib" / "zorvi";
    writeVersionFolder(folder, "1.4.0");
    std::vector<fs::path> relaunched;
    int terminated = 0;
    ReplacedExecutableWatch watch({folder / "zorvi", AppVersion {1, 4, 0}, Diagnostics::silent(),
        [&](const fs::path& executable) {
            relaunched.push_back(executable);
            return true;
        },
        [&] { ++terminated; }});
    std::optional<std::string> ready;
    std::function<void()> installNow;
    UpdateSource::Listener listener;
    // The install action is kept and run later by the test, as the app does when the user agrees
    // or falls idle.
    listener.ready = [&](const std::string& version, std::function<void()> install) {
        ready = version;
        installNow = std::move(install);
    };
    watch.setListener(listener);

    // Nothing has been replaced yet, so even a check the user asked for reports nothing.
    watch.check(UpdateCheckKind::user);
    EXPECT_FALSE(ready);

    // The package manager writes the new files beside and renames them over.
    writeVersionFolder(temp / "new", "1.4.0");
    fs::rename(temp / "new" / "zorvi", folder / "zorvi");
    watch.check(UpdateCheckKind::background);
    EXPECT_FALSE(ready) << "the same version again is not an update";

    // The two scripts are identical, so the new version can only be learnt from `Info.json`; both
    // files are in place before the next check.
    writeVersionFolder(temp / "newer", "1.5.0");
    fs::rename(temp / "newer" / "zorvi", folder / "zorvi");
    fs::rename(temp / "newer" / "Info.json", folder / "Info.json");
    watch.check(UpdateCheckKind::background);
    ASSERT_EQ(ready, "1.5.0");
    installNow();
    EXPECT_EQ(relaunched, std::vector<fs::path> {folder / "zorvi"});
    EXPECT_EQ(terminated, 1);
}

} // namespace
} // namespace zorvi::app

namespace zorvi::app {
namespace {

// A missing file and a folder of that name both give no value, while a file's text comes back
// unchanged.
TEST(WhatsNewLaunch, ReadsTheResourceBesideTheExecutableOnlyWhenItIsAFile)
{
    fixtures::TempFolder temp;
    const QString folder = QString::fromStdString(temp.path().string());
    EXPECT_EQ(WhatsNewLaunch::readResource(folder), std::nullopt);
    std::ofstream(temp / "WhatsNew.json") << "[]";
    EXPECT_EQ(WhatsNewLaunch::readResource(folder), "[]");
    std::filesystem::remove(temp / "WhatsNew.json");
    std::filesystem::create_directory(temp / "WhatsNew.json");
    EXPECT_EQ(WhatsNewLaunch::readResource(folder), std::nullopt);
}

} // namespace
} // namespace zorvi::app
