#include "AppTestSupport/EventLoop.h"
#include "KeeperKeyboard.h"
#include "TerminalTarget.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Accessibility/AccessibleElement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvi::test {
namespace {

struct ScreenCase {
    const char* name;
    QStringList arguments;
};

void PrintTo(const ScreenCase& screenCase, std::ostream* out)
{
    *out << screenCase.name;
}

// A terminal in a native window is no X window: sway names its program (foot
// is known by its application id alone, and is not on the accessibility
// bus), or its screen says on the bus that it is a terminal, whatever its
// program. Either way it gets the terminal's paste keys, never Ctrl+V, which
// would reach the shell as a control character. Two sentences in a row are
// spaced, since the window they went to is known.
class WaylandTerminal : public testing::TestWithParam<ScreenCase> { };

TEST_P(WaylandTerminal, TakesTheDictationThroughItsOwnPasteKeys)
{
    const KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    TerminalTarget screen(GetParam().arguments);
    ASSERT_TRUE(screen.focused());
    // sway gave the window the keyboard before the screen heard of it.
    const auto pid = static_cast<pid_t>(screen.pid());
    ASSERT_TRUE(waitUntil([pid] { return AccessibleElement::focused(pid).has_value(); }))
        << "the screen's focus never showed on the accessibility bus";
    TypingSession session(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
    TextInserter inserter(session.clipboard(), *session.keys());

    EXPECT_EQ(inserter.insert("Recording of 3176 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(screen.waitForText("Recording of 3176 ms.")) << screen.text();
    EXPECT_EQ(inserter.insert("Recording of 3177 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(screen.waitForText("Recording of 3176 ms. Recording of 3177 ms.")) << screen.text();
    EXPECT_EQ(screen.text().find('\x16'), std::string::npos) << "Ctrl+V reached the shell";
}

INSTANTIATE_TEST_SUITE_P(Screens, WaylandTerminal,
    testing::Values(ScreenCase {"foot", {"--role", "plain", "--app-id", "foot", "--name", "foot"}},
        ScreenCase {"unknownProgram",
            {"--role", "terminal", "--app-id", "zorvi-unknown-screen", "--name", "zorvi-unknown-screen"}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

// What a dictation is sent with and styled by: the application and the
// window in front, as sway names them. Another window of the same
// application is another window.
TEST(WaylandFrontmost, NamesTheApplicationAndWindowInFront)
{
    const KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    expectFrontmostFollowsTheWindowInFront(QStringLiteral("--app-id"));
}

} // namespace
} // namespace zorvi::test
