/*
 * Checks that a skip list is parsed strictly from JSON, is searched without regard to case, and
 * comes back as nothing when its file is absent or malformed. The last test loads the real
 * resource file, so dropping an entry it names fails here.
 */
#include "Output/ContextSkipList.h"

#include "TestSupport/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace zorvi {
namespace {

TEST(ContextSkipList, ParsesBothListsLowerCased)
{
    // An unknown key is ignored whatever its type, so the file can carry notes.
    const auto list = ContextSkipList::parse(
        R"({"bundleIds": ["Org.KeePassXC.KeePassXC"], "exeNames": ["Konsole", "XTerm"], "comment": 3})");
    ASSERT_TRUE(list);
    EXPECT_EQ(*list, (ContextSkipList {{"org.keepassxc.keepassxc"}, {"konsole", "xterm"}}));
    EXPECT_TRUE(list->contains("ORG.keepassxc.KEEPASSXC"));
    EXPECT_TRUE(list->contains("xterm"));
    EXPECT_FALSE(list->contains("gedit"));
}

TEST(ContextSkipList, RefusesAnythingButTwoStringArrays)
{
    // One wrong element or a missing list refuses the whole document. Nothing is dropped silently,
    // and null does not stand for an empty array.
    for (const char* data : {
             "",
             "not json",
             "[]",
             R"({"bundleIds": ["a"]})",
             R"({"exeNames": ["a"]})",
             R"({"bundleIds": ["a"], "exeNames": null})",
             R"({"bundleIds": ["a", 1], "exeNames": []})",
             R"({"bundleIds": "a", "exeNames": []})",
         })
        EXPECT_EQ(ContextSkipList::parse(data), std::nullopt) << data;
    EXPECT_TRUE(ContextSkipList::parse(R"({"bundleIds": [], "exeNames": []})"));
}

TEST(ContextSkipList, LoadsFromAFileOrGivesNothing)
{
    fixtures::TempFolder folder;
    EXPECT_EQ(ContextSkipList::load(std::nullopt), std::nullopt);
    EXPECT_EQ(ContextSkipList::load(folder / "missing.json"), std::nullopt);
    // The stream is a temporary, closed and flushed at the end of this statement, so load() sees
    // the complete text.
    std::ofstream(folder / "broken.json") << R"({"bundleIds": [)";
    EXPECT_EQ(ContextSkipList::load(folder / "broken.json"), std::nullopt);
}

TEST(ContextSkipList, TheShippedListNamesPasswordManagersAndTerminals)
{
    const auto list = ContextSkipList::load(std::filesystem::path(ZORVI_RESOURCES_DIR) / "context-skip.json");
    ASSERT_TRUE(list);
    for (const char* appId :
        {"org.keepassxc.KeePassXC", "keepassxc", "org.gnome.Terminal", "gnome-terminal-server", "konsole", "Alacritty"})
        EXPECT_TRUE(list->contains(appId)) << appId;
    EXPECT_FALSE(list->contains("firefox"));
}

} // namespace
} // namespace zorvi
