/*
 * Checks the reading of desktop entry files from text already in memory. Keys count only inside
 * the [Desktop Entry] group, and the window class, the hidden flag and the decision to list an
 * application all depend on that rule.
 */
#include "Output/DesktopEntryText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(DesktopEntryText, ReadsTheWindowClassOfTheMainGroupOnly)
{
    struct Case {
        const char* contents;
        const char* expected;
    };
    // Surrounding spaces and a carriage return are trimmed from the value. A missing key and an
    // empty one both give an empty string here.
    for (const auto& [contents, expected] : {
             Case {"[Desktop Entry]\nName=Code\nStartupWMClass=Code\n", "Code"},
             Case {"[Desktop Entry]\r\nStartupWMClass= spaced \r\n", "spaced"},
             Case {"[Desktop Entry]\nName=Editor\n[Desktop Action new]\nStartupWMClass=other\n", ""},
             Case {"StartupWMClass=before-any-group\n[Desktop Entry]\n", ""},
             Case {"[Desktop Entry]\nStartupWMClass=", ""},
             Case {"", ""},
         })
        EXPECT_EQ(DesktopEntryText::startupClass(contents), expected) << contents;
}

} // namespace
} // namespace zorvi

namespace zorvi {
namespace {

TEST(DesktopEntryText, ReadsAKeyExactlyAndHiddenOnlyWhenTrue)
{
    // ExecOther stands before Exec on purpose: a lookup by prefix would return "no" instead of
    // "zorvi %u". Asking for "Exe" checks the same from the other side.
    const std::string contents = "[Desktop Entry]\nExecOther=no\nExec = zorvi %u\nHidden=true\n";
    EXPECT_EQ(DesktopEntryText::value(contents, "Exec"), "zorvi %u");
    EXPECT_EQ(DesktopEntryText::value(contents, "Exe"), std::nullopt);
    EXPECT_EQ(DesktopEntryText::value(contents, "Name"), std::nullopt);
    EXPECT_TRUE(DesktopEntryText::hidden(contents));
    // The comparison is exact, so "True" does not hide an entry.
    EXPECT_FALSE(DesktopEntryText::hidden("[Desktop Entry]\nHidden=True\n"));
    EXPECT_FALSE(DesktopEntryText::hidden("Hidden=true\n[Desktop Entry]\n"));
}

} // namespace
} // namespace zorvi

namespace zorvi {
namespace {

TEST(DesktopEntryText, ListsOnlyNamedApplicationsThatShowThemselves)
{
    struct Case {
        const char* contents;
        bool listed;
    };
    // An entry is listed only with Type=Application and a non-empty Name, both in the main group.
    // A name in an action group does not make up for a missing one.
    for (const auto& [contents, listed] : {
             Case {"[Desktop Entry]\nType=Application\nName=Notes\nIcon=notes\n", true},
             Case {"[Desktop Entry]\nType=Application\nName=Notes\nNoDisplay=false\n", true},
             Case {"[Desktop Entry]\nType=Application\nName=Handler\nNoDisplay=true\n", false},
             Case {"[Desktop Entry]\nType=Application\nName=Gone\nHidden=true\n", false},
             Case {"[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.com\n", false},
             Case {"[Desktop Entry]\nType=Application\nName=\n", false},
             Case {"[Desktop Entry]\nType=Application\n[Desktop Action new]\nName=New window\n", false},
             Case {"Type=Application\nName=Before any group\n", false},
         })
        EXPECT_EQ(DesktopEntryText::listsApplication(contents), listed) << contents;
}

} // namespace
} // namespace zorvi
