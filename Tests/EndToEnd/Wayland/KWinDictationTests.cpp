// Dictation through the real `zorvi` program on a private headless KWin with
// KDE's desktop portal, as a Plasma user dictates: Zorvi's push-to-talk got
// F9 in the desktop's shortcut settings, the user holds it in a native
// Wayland application, speaks (espeak-ng into the virtual microphone), lets
// go, and the text appears in the field through the portal's remote desktop.
// Seen from outside the program: the field, the Wayland clipboard, the
// program's log and the stand-in service's test hooks. A keyring holds the
// history's key, and the user let Zorvi read fields.
#include "AppTestSupport/EventLoop.h"
#include "Desktop/RunningZorvi.h"
#include "Desktop/Speech.h"
#include "Typing/TargetField.h"
#include "Wayland/KWin/KWinLayout.h"
#include "Wayland/KWin/KWinShortcuts.h"
#include "Wayland/KWin/PortalHands.h"
#include "Wayland/WaylandClipboardClient.h"

#include "Adapters/Typing/TextInserter.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Shortcuts/ShortcutAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

// A program of that toolkit with one field, started for the named platforms.
std::unique_ptr<TargetField> fieldOn(Toolkit toolkit, const char* qtPlatform, const char* gdkBackend)
{
    const QByteArray qt = qgetenv("QT_QPA_PLATFORM");
    const QByteArray gdk = qgetenv("GDK_BACKEND");
    qputenv("QT_QPA_PLATFORM", qtPlatform);
    qputenv("GDK_BACKEND", gdkBackend);
    auto field = std::make_unique<TargetField>(toolkit);
    qputenv("QT_QPA_PLATFORM", qt);
    qputenv("GDK_BACKEND", gdk);
    return field;
}

// A program of that toolkit with one field, a native Wayland client of KWin.
std::unique_ptr<TargetField> nativeField(Toolkit toolkit)
{
    return fieldOn(toolkit, "wayland", "wayland");
}

// A program of that toolkit with one field, an X client of KWin's XWayland.
std::unique_ptr<TargetField> xwaylandField(Toolkit toolkit)
{
    return fieldOn(toolkit, "xcb", "x11");
}

struct Case {
    Toolkit toolkit;
    // The user's layouts, the first one in use unless `switchTo` names another.
    std::string layouts;
    std::string switchTo {};
    // What the key a US keyboard has Q on types in the layout switched to.
    std::string onTheQKey {};
};

// One program and one pair of hands for every test: the program, its
// built-in server and its portal sessions take seconds to start, as KWin does.
class KWinApplication final : public testing::Environment {
public:
    void SetUp() override
    {
        ASSERT_TRUE(KWinLayout::use("us"));
        // The user let Zorvi read fields, so that it sees the text arrive
        // (the accessibility bus may still be starting).
        ASSERT_TRUE(waitUntil([] { return AccessibilityBus::switchOn(); }, 30000));
        // As the desktop entry starts it under Wayland: its windows on XWayland.
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<RunningZorvi>();
        qputenv("QT_QPA_PLATFORM", platform);
        ASSERT_TRUE(app->ready()) << app->output();

        // The user gives push-to-talk its key in the desktop's shortcut
        // settings, once the portal registered Zorvi's shortcuts.
        const QString talk = QString::fromLatin1(toRaw(ShortcutAction::pushToTalk).data());
        QString component;
        ASSERT_TRUE(waitUntil([&] { return !(component = KWinShortcuts::componentWith(talk)).isEmpty(); }))
            << app->output();
        ASSERT_TRUE(KWinShortcuts::bind(component, talk, KWinShortcuts::f9Qt));
        hands = std::make_unique<PortalHands>();
    }
    void TearDown() override
    {
        hands.reset();
        app.reset();
    }

    static inline std::unique_ptr<RunningZorvi> app;
    static inline std::unique_ptr<PortalHands> hands;
};

[[maybe_unused]] testing::Environment* const kwinApplication = testing::AddGlobalTestEnvironment(new KWinApplication);

RunningZorvi& app()
{
    return *KWinApplication::app;
}

PortalHands& hands()
{
    return *KWinApplication::hands;
}

// The program tells the user to hold the key they gave push-to-talk in the
// desktop's settings, not a key of its own shortcut set, which the desktop's
// shortcut service never hears: its status line (the menu's, which it logs)
// said so plainly while the desktop held no key, and names F9 once the user gave it.
TEST(KWinTalkKeyLine, TheStatusLineNamesTheKeyTheDesktopHolds)
{
    const std::string unbound = "status: Ready — Hold your desktop's talk key and talk";
    const std::string bound = "status: Ready — Hold F9 and talk";
    ASSERT_TRUE(waitUntil([&] { return app().logged(bound); })) << app().output();
    const std::string log = app().output();
    EXPECT_LT(log.find(unbound), log.rfind(bound)) << log;
    EXPECT_EQ(log.find("Hold Right Alt"), std::string::npos)
        << "a key of Zorvi's own set, which the desktop does not hear";
}

class KWinDictation : public testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(hands().ready()) << "the test's own remote desktop session did not start";
        ASSERT_TRUE(app().settled()) << app().output();
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
        m_noticesBefore = app().notices().size();
    }

    std::vector<std::string> notices() { return app().noticesSince(m_noticesBefore); }

    // Talks for about `ms` with F9 held on the seat's keyboard.
    static void holdTalkKey(int ms)
    {
        ASSERT_TRUE(hands().press(KWinShortcuts::f9Code));
        settle(ms);
        ASSERT_TRUE(hands().release(KWinShortcuts::f9Code));
    }

    std::string whatHappened() { return app().whatHappened(m_noticesBefore); }

private:
    std::size_t m_noticesBefore {0};
};

// The spoken dictation lands in the native field, once however long the key
// was held, and the user's clipboard is theirs again afterwards; the program
// types through the portal, which it chose at start. With a second layout in
// use the paste still lands: applications match Ctrl+V in the first layout too.
TEST_P(KWinDictation, HoldingTheTalkKeyTypesTheTranscriptIntoANativeField)
{
    ASSERT_TRUE(KWinLayout::use(GetParam().layouts, GetParam().switchTo));
    EXPECT_TRUE(app().logged("typing: keys through portal remote desktop, clipboard through wayland data control"))
        << app().output();
    const WaylandClipboardClient::Copy users("the user's own copy");
    const auto field = nativeField(GetParam().toolkit);
    ASSERT_TRUE(field->focusedAsItSays());
    // The user's own keys type in the layout switched to; the dictation follows what they typed.
    std::string typed;
    if (!GetParam().onTheQKey.empty()) {
        constexpr int qKey = 16;
        ASSERT_TRUE(hands().press(qKey) && hands().release(qKey));
        typed = GetParam().onTheQKey;
        ASSERT_TRUE(field->waitForText(typed)) << "the field holds: " << field->text();
    }
    const Speech::Playing speech;

    holdTalkKey(2000);
    const auto dictation = app().answered();
    ASSERT_TRUE(dictation) << whatHappened();
    ASSERT_EQ(dictation->answer, "result") << whatHappened();
    const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
    // A dictation after a word is spaced from it.
    EXPECT_TRUE(field->waitForText(typed.empty() ? transcript : typed + " " + transcript))
        << "the field holds: " << field->text() << "; " << whatHappened();
    // That it is the spoken samples, not only sound, the X desktop's dictation tests check: capture is the same here.
    EXPECT_GT(Speech::paragraph().locate(app().audio(dictation->id)).receivedRms, 300)
        << "the speech reached the service";

    EXPECT_TRUE(waitUntil([] { return WaylandClipboardClient::read() == "the user's own copy"; }))
        << "the clipboard holds: " << WaylandClipboardClient::read();
    ASSERT_TRUE(app().settled()) << app().output();
    EXPECT_EQ(notices(), std::vector<std::string> {}) << whatHappened();
    EXPECT_EQ(app().dictations().size(), 1U) << "KWin repeats the held shortcut; each repeat is no new dictation";
    // The indicator floated above the field all along without taking its keyboard.
    if (GetParam().toolkit == Toolkit::qt) {
        EXPECT_EQ(field->deactivations(), 0) << "the field lost the keyboard; " << whatHappened();
    }
}

// Most programs people dictate into on Plasma run under XWayland: KWin's
// bridge fetches the paste for them, and KWin, started from a file with
// capabilities as installed, cannot be looked into. Dictation after
// dictation lands there, none is told of as not typed, and the user's
// clipboard is theirs again after each.
class KWinXWaylandDictation : public KWinDictation { };

TEST_F(KWinXWaylandDictation, EachOfFiveDictationsLandsWithNoNoticeAndTheClipboardComesBack)
{
    ASSERT_TRUE(KWinLayout::use("us"));
    const WaylandClipboardClient::Copy users("the user's own copy");
    const auto field = xwaylandField(Toolkit::gtk);
    ASSERT_TRUE(field->focusedAsItSays());
    const Speech::Playing speech;
    const std::size_t logFrom = app().output().size();
    std::string expected;
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE("dictation " + std::to_string(round));
        app().post(QStringLiteral("/test/reset"), {});
        app().post(QStringLiteral("/test/record"), {});
        holdTalkKey(1500);
        const auto dictation = app().answered();
        ASSERT_TRUE(dictation) << whatHappened();
        ASSERT_EQ(dictation->answer, "result") << whatHappened();
        const std::string transcript = "Recording of " + std::to_string(dictation->audioBytes / 32) + " ms.";
        expected = expected.empty() ? transcript : expected + " " + transcript;
        EXPECT_TRUE(field->waitForText(expected)) << "the field holds: " << field->text() << "; " << whatHappened();
        EXPECT_TRUE(waitUntil([] { return WaylandClipboardClient::read() == "the user's own copy"; }))
            << "the clipboard holds: " << WaylandClipboardClient::read();
        ASSERT_TRUE(app().settled()) << app().output();
    }
    EXPECT_EQ(notices(), std::vector<std::string> {}) << whatHappened();
    EXPECT_EQ(app().output().find("the target never fetched the pasted text", logFrom), std::string::npos)
        << app().output().substr(logFrom);
}

INSTANTIATE_TEST_SUITE_P(Fields, KWinDictation,
    testing::Values(Case {Toolkit::qt, "us"}, Case {Toolkit::qt, "us,ara", "ara", "ض"},
        Case {Toolkit::gtk, "us,ara", "ara", "ض"}, Case {Toolkit::gtk4, "us,ara", "ara", "ض"}),
    [](const testing::TestParamInfo<Case>& info) {
        const std::string toolkit = info.param.toolkit == Toolkit::gtk ? "gtk3"
            : info.param.toolkit == Toolkit::gtk4                      ? "gtk4"
                                                                       : "qt6";
        std::string layouts = info.param.layouts;
        std::replace(layouts.begin(), layouts.end(), ',', '_');
        return toolkit + "_" + layouts + (info.param.switchTo.empty() ? "" : "_in_" + info.param.switchTo);
    });

} // namespace
} // namespace zorvi::test
