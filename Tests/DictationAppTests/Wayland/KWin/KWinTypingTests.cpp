#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "KWinPasteCase.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Wayland/WaylandClipboardClient.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvi::test {
namespace {

// Typing as the running application types on Plasma: keys through the
// desktop portal's remote desktop, the clipboard through data control. One
// session for every case, as the application keeps one.
class KWinPaste : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(KWinLayout::use("us"));
        // The user let Zorvi read fields (the accessibility bus may still be
        // starting): where no fetch tells who made it, the field tells
        // whether the paste arrived.
        ASSERT_TRUE(waitUntil([] { return AccessibilityBus::switchOn(); }, 30000));
        session = new TypingSession(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
        // The desktop answers the start of the session on its own time.
        waitUntil([] { return session->keys() && session->keys()->available(); }, 10000);
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }

    static TypingSession* session;
};
TypingSession* KWinPaste::session = nullptr;

TEST_F(KWinPaste, GoesThroughThePortalsRemoteDesktopAndDataControl)
{
    EXPECT_EQ(session->keysName(), "portal remote desktop");
    EXPECT_EQ(session->clipboardName(), "wayland data control");
    EXPECT_TRUE(session->keys()->available()) << "KWin's portal asks nobody before an unsandboxed program types";
}

// On Plasma most programs people dictate into run under XWayland, where
// KWin's bridge fetches the paste for them, and KWin (started from a file
// with capabilities) cannot be looked into: no fetch tells who made it. Each
// dictation still counts as landed, none tells the user it was not typed,
// and their clipboard is theirs again after each.
TEST_F(KWinPaste, DictationsIntoAnXWaylandFieldLandAndGiveTheClipboardBackEachTime)
{
    const KWinPasteCase gtkOnXWayland {TargetField::Toolkit::gtk, KWinPasteCase::Display::xwayland, "us"};
    ASSERT_TRUE(KWinLayout::use(gtkOnXWayland.layout));
    const WaylandClipboardClient::Copy users("the user's own");
    const auto target = gtkOnXWayland.openField();
    // Seen on the accessibility bus too: the field tells whether each paste arrived.
    ASSERT_TRUE(target->focused());

    TextInserter inserter(session->clipboard(), *session->keys());
    std::string typed;
    for (const std::string word : {"one", "two", "three", "four", "five"}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(inserter.insert(word, InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(waitUntil([&] { return target->text().find(word, typed.size()) != std::string::npos; }))
            << "the field holds: " << target->text();
        typed = target->text();
        EXPECT_TRUE(waitUntil([] { return WaylandClipboardClient::read() == "the user's own"; }))
            << "the clipboard holds: " << WaylandClipboardClient::read();
    }
}

class KWinPasteInto : public KWinPaste, public testing::WithParamInterface<KWinPasteCase> { };

// Ctrl+V is the layout's own V where it has one (us, fr: where a US keyboard
// has it) and the US key where it has none (ara); the user's clipboard is
// theirs again afterwards.
TEST_P(KWinPasteInto, LandsAndGivesTheUsersClipboardBack)
{
    GetParam().expectPasteLands(*session);
}

using T = TargetField::Toolkit;
using D = KWinPasteCase::Display;
INSTANTIATE_TEST_SUITE_P(Fields, KWinPasteInto,
    testing::Values(KWinPasteCase {T::qt, D::wayland, "us"}, KWinPasteCase {T::gtk, D::wayland, "us"},
        KWinPasteCase {T::gtk4, D::wayland, "us"}, KWinPasteCase {T::gtk, D::xwayland, "us"},
        KWinPasteCase {T::qt, D::wayland, "fr"}, KWinPasteCase {T::gtk, D::wayland, "fr"},
        KWinPasteCase {T::gtk4, D::wayland, "fr"}, KWinPasteCase {T::gtk, D::xwayland, "fr"},
        KWinPasteCase {T::qt, D::wayland, "ara"}, KWinPasteCase {T::gtk, D::wayland, "ara"},
        KWinPasteCase {T::gtk4, D::wayland, "ara"}, KWinPasteCase {T::gtk, D::xwayland, "ara"}),
    [](const testing::TestParamInfo<KWinPasteCase>& info) { return info.param.name(); });

} // namespace
} // namespace zorvi::test
