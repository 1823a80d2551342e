/*
 * Tests the decisions taken at launch when an earlier install may have left data: which folder to
 * move and use, which settings to copy, and which onboarding step to store. They are plain
 * functions of their arguments, so no test touches a disk or a settings store.
 */
#include "Launch/LegacyMigration.h"
#include "Launch/OnboardingSeed.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using LegacyMigration::FolderAction;
using LegacyMigration::FolderToUse;

TEST(LegacyMigration, MovesAFolderOnlyWhenTheLegacyOneAloneExists)
{
    // The first argument tells whether the new folder exists, the second whether the legacy one
    // does.
    EXPECT_EQ(LegacyMigration::folderAction(false, true), FolderAction::move);
    EXPECT_EQ(LegacyMigration::folderAction(true, true), FolderAction::skip);
    EXPECT_EQ(LegacyMigration::folderAction(true, false), FolderAction::skip);
    EXPECT_EQ(LegacyMigration::folderAction(false, false), FolderAction::skip);

    // The legacy folder stays in use only when a move was due and did not succeed.
    EXPECT_EQ(LegacyMigration::folderToUse(FolderAction::move, false), FolderToUse::legacy);
    EXPECT_EQ(LegacyMigration::folderToUse(FolderAction::move, true), FolderToUse::zorvi);
    EXPECT_EQ(LegacyMigration::folderToUse(FolderAction::skip, false), FolderToUse::zorvi);
    EXPECT_EQ(LegacyMigration::folderToUse(FolderAction::skip, true), FolderToUse::zorvi);
}

TEST(LegacyMigration, CopiesOnlyKeysThatAreNeitherPresentNorTheEnvironment)
{
    const std::set<std::string> legacy {"uiLanguage", "apiEnvironment", "theme", "hotkey"};
    // "theme" is already present and "apiEnvironment" is never copied, which leaves two keys, in
    // sorted order.
    EXPECT_EQ(LegacyMigration::defaultsKeysToCopy(legacy, {"theme"}, false),
        (std::vector<std::string> {"hotkey", "uiLanguage"}));
    // The flag alone stops all copying, even with nothing present yet.
    EXPECT_TRUE(LegacyMigration::defaultsKeysToCopy(legacy, {}, true).empty());
    EXPECT_TRUE(LegacyMigration::defaultsKeysToCopy({}, {"theme"}, false).empty());
    EXPECT_TRUE(LegacyMigration::defaultsKeysToCopy({"apiEnvironment"}, {}, false).empty());
}

TEST(OnboardingSeed, SeedsDoneAfterAPriorInstallAndWelcomeOtherwiseUnlessAStepIsStored)
{
    EXPECT_EQ(OnboardingSeed::stepToStore(std::nullopt, true), "done");
    EXPECT_EQ(OnboardingSeed::stepToStore(std::nullopt, false), "welcome");
    // A stored text is kept, so there is nothing to write.
    EXPECT_EQ(OnboardingSeed::stepToStore(DefaultsValue("microphone"), false), std::nullopt);
    EXPECT_EQ(OnboardingSeed::stepToStore(DefaultsValue(""), true), std::nullopt);
    // Only a text is a step: anything else is replaced.
    EXPECT_EQ(OnboardingSeed::stepToStore(DefaultsValue(3), true), "done");
}

} // namespace
} // namespace zorvi
