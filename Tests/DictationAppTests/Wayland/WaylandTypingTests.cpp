#include "AppTestSupport/EventLoop.h"
#include "KeeperKeyboard.h"
#include "Typing/TargetField.h"
#include "WaylandClipboardClient.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Clipboard/Clipboard.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zorvi::test {
namespace {

namespace ClipboardClient = WaylandClipboardClient;

// Arabic, Cyrillic, CJK and an emoji: none of it on the keyboards below.
const std::string dictation = "Zorvi مرحبا Привет 你好 👋";

struct Layout {
    TargetField::Toolkit toolkit;
    std::string layout;
    std::string variant;
};

// A field of a native Wayland application of that toolkit.
std::unique_ptr<TargetField> nativeField(TargetField::Toolkit toolkit)
{
    // Ours is offscreen; the target's own platform is Wayland.
    const QByteArray ours = qgetenv("QT_QPA_PLATFORM");
    qputenv("QT_QPA_PLATFORM", "wayland");
    auto field = std::make_unique<TargetField>(toolkit);
    qputenv("QT_QPA_PLATFORM", ours);
    return field;
}

// Our keys go in the user's own layout: Ctrl+V is the layout's own V, which
// on Dvorak is where a US keyboard has the full stop, and the paste lands.
class WaylandPaste : public testing::TestWithParam<Layout> { };

TEST_P(WaylandPaste, LandsInANativeFieldAndGivesTheUsersClipboardBack)
{
    const KeeperKeyboard keyboard(GetParam().layout, GetParam().variant);
    ASSERT_TRUE(keyboard.ready());
    const ClipboardClient::Copy users("the user's own");
    const auto target = nativeField(GetParam().toolkit);
    ASSERT_TRUE(target->focusedAsItSays());

    TypingSession session(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
    ASSERT_EQ(session.keysName(), "wayland virtual keyboard");
    ASSERT_EQ(session.clipboardName(), "wayland data control");
    TextInserter inserter(session.clipboard(), *session.keys());

    EXPECT_TRUE(inserter.pasteExactly(dictation, std::nullopt));
    EXPECT_TRUE(target->waitForText(dictation)) << "the field holds: " << target->text();
    EXPECT_TRUE(waitUntil([] { return ClipboardClient::read() == "the user's own"; }))
        << "the clipboard holds: " << ClipboardClient::read();
}

INSTANTIATE_TEST_SUITE_P(Layouts, WaylandPaste,
    testing::Values(Layout {TargetField::Toolkit::gtk, "us", ""}, Layout {TargetField::Toolkit::gtk, "fr", ""},
        Layout {TargetField::Toolkit::gtk, "us", "dvorak"}, Layout {TargetField::Toolkit::gtk, "ara", ""},
        Layout {TargetField::Toolkit::gtk4, "us", ""}, Layout {TargetField::Toolkit::gtk4, "fr", ""},
        Layout {TargetField::Toolkit::gtk4, "ara", ""}, Layout {TargetField::Toolkit::qt, "us", ""},
        Layout {TargetField::Toolkit::qt, "ara", ""}),
    [](const testing::TestParamInfo<Layout>& info) {
        const auto toolkit = info.param.toolkit == TargetField::Toolkit::gtk ? "gtk3_"
            : info.param.toolkit == TargetField::Toolkit::gtk4               ? "gtk4_"
                                                                             : "qt6_";
        return toolkit + info.param.layout + (info.param.variant.empty() ? "" : "_" + info.param.variant);
    });

TEST(WaylandClipboard, APasteNobodyFetchesLeavesTheTextAndACopyMadeMeanwhileStays)
{
    const KeeperKeyboard keyboard("us");
    ASSERT_TRUE(keyboard.ready());
    TypingSession session(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
    TextInserter inserter(session.clipboard(), *session.keys());
    {
        const ClipboardClient::Copy users("before");
        // No window has the focus: the paste reaches nobody, and the text
        // stays for the user to paste by hand.
        EXPECT_FALSE(inserter.pasteExactly("not landed", std::nullopt));
        EXPECT_EQ(ClipboardClient::read(), "not landed");
        settle(static_cast<int>((TextInserter::restoreDelay + TextInserter::restoreQuiet).count()) + 300);
        EXPECT_EQ(ClipboardClient::read(), "not landed");
    }

    const auto target = nativeField(TargetField::Toolkit::gtk);
    ASSERT_TRUE(target->focusedAsItSays());
    const ClipboardClient::Copy users("older");
    ASSERT_TRUE(inserter.pasteExactly("dictated", std::nullopt));
    ASSERT_TRUE(target->waitForText("dictated"));
    // The user copies something before the restore: theirs stays.
    const ClipboardClient::Copy newer("newer");
    settle(static_cast<int>((TextInserter::restoreDelay + TextInserter::restoreQuiet).count()) + 300);
    EXPECT_EQ(ClipboardClient::read(), "newer");
}

} // namespace
} // namespace zorvi::test
