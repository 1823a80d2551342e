#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "Typing/TargetField.h"
#include "Wayland/WaylandClipboardClient.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvi::test {
namespace {

namespace ClipboardClient = WaylandClipboardClient;

// Arabic, Cyrillic, CJK and an emoji: none of it on the keyboards below.
const std::string dictation = "Zorvi مرحبا Привет 你好 👋";

// Typing as the running application types on Plasma: keys through the
// desktop portal's remote desktop, the clipboard through data control. One
// session for every case, as the application keeps one.
class KWinPaste : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(KWinLayout::use("us"));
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

enum class Display { wayland, xwayland };

struct Case {
    TargetField::Toolkit toolkit;
    Display display;
    std::string layout;
};

// A field of that toolkit's program, a native Wayland client or an X client of KWin's XWayland.
std::unique_ptr<TargetField> field(TargetField::Toolkit toolkit, Display display)
{
    // Ours is offscreen.
    const QByteArray qt = qgetenv("QT_QPA_PLATFORM");
    const QByteArray gdk = qgetenv("GDK_BACKEND");
    qputenv("QT_QPA_PLATFORM", display == Display::wayland ? "wayland" : "xcb");
    qputenv("GDK_BACKEND", display == Display::wayland ? "wayland" : "x11");
    auto target = std::make_unique<TargetField>(toolkit);
    qputenv("QT_QPA_PLATFORM", qt);
    qputenv("GDK_BACKEND", gdk);
    return target;
}

class KWinPasteInto : public KWinPaste, public testing::WithParamInterface<Case> { };

// Ctrl+V is the layout's own V where it has one (us, fr: where a US keyboard
// has it) and the US key where it has none (ara); the user's clipboard is
// theirs again afterwards.
TEST_P(KWinPasteInto, LandsAndGivesTheUsersClipboardBack)
{
    ASSERT_TRUE(KWinLayout::use(GetParam().layout));
    ASSERT_TRUE(session->keys()->available());
    const ClipboardClient::Copy users("the user's own");
    const auto target = field(GetParam().toolkit, GetParam().display);
    ASSERT_TRUE(target->focusedAsItSays());

    TextInserter inserter(session->clipboard(), *session->keys());
    EXPECT_TRUE(inserter.pasteExactly(dictation, std::nullopt));
    EXPECT_TRUE(target->waitForText(dictation)) << "the field holds: " << target->text();
    EXPECT_TRUE(waitUntil([] { return ClipboardClient::read() == "the user's own"; },
        static_cast<int>(TextInserter::restoreDelay.count()) + 5000))
        << "the clipboard holds: " << ClipboardClient::read();
}

using T = TargetField::Toolkit;
INSTANTIATE_TEST_SUITE_P(Fields, KWinPasteInto,
    testing::Values(Case {T::qt, Display::wayland, "us"}, Case {T::gtk, Display::wayland, "us"},
        Case {T::gtk4, Display::wayland, "us"}, Case {T::gtk, Display::xwayland, "us"},
        Case {T::qt, Display::wayland, "fr"}, Case {T::gtk, Display::wayland, "fr"},
        Case {T::gtk4, Display::wayland, "fr"}, Case {T::gtk, Display::xwayland, "fr"},
        Case {T::qt, Display::wayland, "ara"}, Case {T::gtk, Display::wayland, "ara"},
        Case {T::gtk4, Display::wayland, "ara"}, Case {T::gtk, Display::xwayland, "ara"}),
    [](const testing::TestParamInfo<Case>& info) {
        const std::string toolkit = info.param.toolkit == T::gtk ? "gtk3"
            : info.param.toolkit == T::gtk4                      ? "gtk4"
                                                                 : "qt6";
        return toolkit + (info.param.display == Display::xwayland ? "_xwayland_" : "_") + info.param.layout;
    });

} // namespace
} // namespace zorvi::test
