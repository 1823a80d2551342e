/*
 * Checks the desktop entry that starts the application at login: how the executable's path is
 * escaped in its Exec line, and when an entry's text counts as switched on. The entry is built and
 * then read back by key, so writer and reader are tested together.
 */
#include "Launch/AutostartEntry.h"
#include "Output/DesktopEntryText.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

TEST(AutostartEntry, StartsTheExecutableQuotedAsDesktopEntriesRequire)
{
    struct Case {
        const char* executable;
        const char* exec;
    };
    for (const auto& [executable, exec] : {
             // Two escapings stack up: quoting turns one backslash into two, and the entry's
             // string rules double those to four. A dollar sign thus gets two backslashes, and a
             // percent sign is doubled.
             Case {"/home/u/.local/bin/zorvi", "/home/u/.local/bin/zorvi"},
             Case {"/opt/my apps/zorvi", "\"/opt/my apps/zorvi\""},
             Case {"/opt/$HOME/zorvi", "\"/opt/\\\\$HOME/zorvi\""},
             Case {"/opt/a\\b/zorvi", "\"/opt/a\\\\\\\\b/zorvi\""},
             Case {"/opt/100%/zorvi", "\"/opt/100%%/zorvi\""},
         }) {
        const std::string contents = AutostartEntry::contents(executable);
        EXPECT_EQ(DesktopEntryText::value(contents, "Exec"), exec) << executable;
        EXPECT_EQ(DesktopEntryText::value(contents, "Type"), "Application");
        EXPECT_TRUE(AutostartEntry::isEnabled(contents));
    }
}

TEST(AutostartEntry, IsOnWhenPresentUnlessHidden)
{
    // No entry at all means off.
    EXPECT_FALSE(AutostartEntry::isEnabled(std::nullopt));
    EXPECT_TRUE(AutostartEntry::isEnabled(std::string()));
    EXPECT_FALSE(AutostartEntry::isEnabled(std::string("[Desktop Entry]\nExec=zorvi\nHidden=true\n")));
    EXPECT_TRUE(AutostartEntry::isEnabled(std::string("[Desktop Entry]\nExec=zorvi\nHidden=false\n")));
    // Hidden counts only in the main group.
    EXPECT_TRUE(AutostartEntry::isEnabled(std::string("[Desktop Entry]\nExec=zorvi\n[Desktop Action x]\nHidden=true\n")));
}

} // namespace
} // namespace zorvi
