#include "Launch/CommandLine.h"

#include <gtest/gtest.h>

namespace zorvi {
namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLine, ChoosesTheModeFromTheFirstFlagThatHasAValue)
{
    struct Case {
        Arguments arguments;
        CommandLine::Mode expected;
    };
    const std::vector<Case> cases {
        {{"zorvi"}, CommandLine::Run {}},
        {{"zorvi", "--snapshot", "shots"}, CommandLine::Snapshot {"shots"}},
        {{"zorvi", "--make-icon", "icon.iconset"}, CommandLine::MakeIcon {"icon.iconset"}},
        // A flag at the end has nothing to work on: the application starts.
        {{"zorvi", "--snapshot"}, CommandLine::Run {}},
        {{"zorvi", "--make-icon"}, CommandLine::Run {}},
        // ... or the other mode runs when it has its value.
        {{"zorvi", "--make-icon", "icon.iconset", "--snapshot"}, CommandLine::MakeIcon {"icon.iconset"}},
        // Both with values: the snapshot is tested first, wherever it stands.
        {{"zorvi", "--make-icon", "icon.iconset", "--snapshot", "shots"}, CommandLine::Snapshot {"shots"}},
        {{"zorvi", "--snapshot", "shots", "--make-icon", "icon.iconset"}, CommandLine::Snapshot {"shots"}},
        // The first occurrence counts; whatever follows it is its value.
        {{"zorvi", "--snapshot", "a", "--snapshot", "b"}, CommandLine::Snapshot {"a"}},
        {{"zorvi", "--snapshot", "--make-icon", "x"}, CommandLine::Snapshot {"--make-icon"}},
        // Flags are exact: no other spelling selects a mode, and a flag nobody takes is refused.
        {{"zorvi", "--snapshot=shots"}, CommandLine::UnknownFlag {"--snapshot=shots"}},
        {{"zorvi", "--SNAPSHOT", "shots"}, CommandLine::UnknownFlag {"--SNAPSHOT"}},
        // The executable's own path is not an argument.
        {{"--snapshot", "shots"}, CommandLine::Run {}},
        {{}, CommandLine::Run {}},
    };
    for (const Case& test : cases) {
        std::string joined;
        for (const std::string& argument : test.arguments)
            joined += argument + " ";
        EXPECT_EQ(CommandLine::mode(test.arguments), test.expected) << joined;
    }
}

TEST(CommandLine, HelpAndVersionComeFirstAndAFlagNobodyTakesIsRefused)
{
    struct Case {
        Arguments arguments;
        CommandLine::Mode expected;
    };
    const std::vector<Case> cases {
        {{"zorvi", "--help"}, CommandLine::Help {}},
        {{"zorvi", "-h"}, CommandLine::Help {}},
        {{"zorvi", "--version", "--help"}, CommandLine::Help {}},
        {{"zorvi", "--bogus", "--version"}, CommandLine::Version {}},
        {{"zorvi", "--snapshot", "shots", "--version"}, CommandLine::Version {}},
        // A value is no flag, even when it looks like one.
        {{"zorvi", "--snapshot", "--help"}, CommandLine::Snapshot {"--help"}},
        {{"zorvi", "--make-icon", "--bogus"}, CommandLine::MakeIcon {"--bogus"}},
        {{"zorvi", "-platform", "--bogus"}, CommandLine::Run {}},
        // The first flag nobody takes is the one said.
        {{"zorvi", "--bogus", "-x"}, CommandLine::UnknownFlag {"--bogus"}},
        {{"zorvi", "--snapshot", "shots", "--bogus"}, CommandLine::UnknownFlag {"--bogus"}},
        {{"zorvi", "--action="}, CommandLine::UnknownFlag {"--action="}},
        {{"zorvi", "-platformx"}, CommandLine::UnknownFlag {"-platformx"}},
        // What the desktop, the toolkit and the updater pass starts the application.
        {{"zorvi", "zorvi://auth/callback?code=1"}, CommandLine::Run {}},
        {{"zorvi", "--action=settings"}, CommandLine::Run {}},
        {{"zorvi", "-platform", "xcb", "--reverse", "-style=fusion", "-session", "1a2b"}, CommandLine::Run {}},
        {{"zorvi", "--debug-skip-welcome", "-"}, CommandLine::Run {}},
    };
    for (const Case& test : cases) {
        std::string joined;
        for (const std::string& argument : test.arguments)
            joined += argument + " ";
        EXPECT_EQ(CommandLine::mode(test.arguments), test.expected) << joined;
    }
    EXPECT_NE(CommandLine::usage().find("--snapshot FOLDER"), std::string::npos);
}

TEST(CommandLine, AskTheRunningInstanceForAnAddressAnActionOrTheWindow)
{
    struct Case {
        Arguments arguments;
        CommandLine::Request expected;
    };
    const std::vector<Case> cases {
        {{"zorvi"}, CommandLine::Reopen {}},
        {{}, CommandLine::Reopen {}},
        {{"zorvi", "zorvi://auth/callback?code=1&state=2"},
            CommandLine::OpenUrl {"zorvi://auth/callback?code=1&state=2"}},
        // The scheme compares without case, and the address is handed on as it came.
        {{"zorvi", "ZORVI://auth/callback"}, CommandLine::OpenUrl {"ZORVI://auth/callback"}},
        {{"zorvi", "--action=open-settings"}, CommandLine::DesktopAction {"open-settings"}},
        {{"zorvi", "--action=talk-down"}, CommandLine::DesktopAction {"talk-down"}},
        {{"zorvi", "--action="}, CommandLine::Reopen {}},
        // Other schemes and stray arguments are no request.
        {{"zorvi", "https://example.com"}, CommandLine::Reopen {}},
        {{"zorvi", "zorvi"}, CommandLine::Reopen {}},
        {{"zorvi", "zorvi:"}, CommandLine::Reopen {}},
        {{"zorvi", "--debug-skip-welcome", "zorvi://x"}, CommandLine::OpenUrl {"zorvi://x"}},
        // The executable's path never counts, even if it looks like an address.
        {{"zorvi://x"}, CommandLine::Reopen {}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(CommandLine::request(test.arguments), test.expected)
            << (test.arguments.size() > 1 ? test.arguments[1] : "");
}

TEST(CommandLine, TalkActionsAreTheShortcutsHitsAsTheKeyTapWouldReportThem)
{
    using A = ShortcutAction;
    using P = ShortcutPhase;
    EXPECT_EQ(CommandLine::talkHits("talk-down"), (std::vector {ShortcutHit {A::pushToTalk, P::down}}));
    EXPECT_EQ(CommandLine::talkHits("talk-up"), (std::vector {ShortcutHit {A::pushToTalk, P::up}}));
    EXPECT_EQ(CommandLine::talkHits("hands-free"),
        (std::vector {ShortcutHit {A::handsFree, P::down}, ShortcutHit {A::handsFree, P::up}}));
    for (const std::string_view other : {"settings", "open-zorvi", "Talk-Down", "talk-down ", ""})
        EXPECT_TRUE(CommandLine::talkHits(other).empty()) << other;
    EXPECT_EQ(CommandLine::mode({"zorvi", "--action=hands-free"}), CommandLine::Mode {CommandLine::Run {}});
}

} // namespace
} // namespace zorvi
