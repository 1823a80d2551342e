#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "KWinPasteCase.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"

#include <gtest/gtest.h>

#include <memory>

// Runs only under `with-kwin.sh --no-portal --entry-for` this program: a
// Plasma without the desktop portal, where our installed desktop entry is
// what lets us type.
namespace zorvi::test {
namespace {

// Typing as the running application types on a Plasma without the desktop
// portal: keys through KDE's fake input, which KWin grants the program our
// desktop entry names, the clipboard through data control. One session for
// every case, as the application keeps one.
class KWinFakeInput : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // No other keyboard: the seat has one, and a layout, once ours is made.
        session = new TypingSession(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
        ASSERT_TRUE(KWinLayout::use("us"));
    }
    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
    }

    static TypingSession* session;
};
TypingSession* KWinFakeInput::session = nullptr;

TEST_F(KWinFakeInput, GoesThroughFakeInputAndDataControl)
{
    EXPECT_EQ(session->keysName(), "kde fake input");
    EXPECT_EQ(session->clipboardName(), "wayland data control");
}

class KWinFakeInputInto : public KWinFakeInput, public testing::WithParamInterface<KWinPasteCase> { };

// KWin reads our key codes through the user's layout: Ctrl+V goes by the key
// that gives V there, and by Shift+Insert where the layout has no V (ara).
TEST_P(KWinFakeInputInto, LandsAndGivesTheUsersClipboardBack)
{
    GetParam().expectPasteLands(*session);
}

using T = TargetField::Toolkit;
using D = KWinPasteCase::Display;
INSTANTIATE_TEST_SUITE_P(Fields, KWinFakeInputInto,
    testing::Values(KWinPasteCase {T::qt, D::wayland, "us"}, KWinPasteCase {T::gtk, D::wayland, "us"},
        KWinPasteCase {T::qt, D::wayland, "fr"}, KWinPasteCase {T::gtk, D::wayland, "fr"},
        KWinPasteCase {T::qt, D::wayland, "ara"}, KWinPasteCase {T::gtk, D::wayland, "ara"}),
    [](const testing::TestParamInfo<KWinPasteCase>& info) { return info.param.name(); });

} // namespace
} // namespace zorvi::test
