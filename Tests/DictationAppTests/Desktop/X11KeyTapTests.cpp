#include "Platform/KeyTap/X11KeyTap.h"

#include "Adapters/Typing/DesktopFieldProbe.h"
#include "Adapters/Typing/InjectorKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Platform/Clipboard/SystemClipboard.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/FocusedField.h"
#include "Desktop/KeyboardLayout.h"
#include "Desktop/PhysicalKeyboard.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/X11/ActiveWindow.h"
#include "Platform/X11/KeyboardGrab.h"
#include "Platform/X11/XTestKeyInjector.h"
#include "Shortcuts/KeyCode.h"

#include <QApplication>
#include <QClipboard>
#include <QThread>
#include <gmock/gmock.h>

// Last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zorvi {
namespace {

using test::FocusedField;
using test::KeyboardLayout;
using test::PhysicalKeyboard;
using test::waitUntil;
using A = ShortcutAction;
using Hits = std::vector<ShortcutHit>;

constexpr int keyA = 30;

ShortcutHit down(A action)
{
    return {action, ShortcutPhase::down};
}

ShortcutHit up(A action)
{
    return {action, ShortcutPhase::up};
}

// A key (evdev code) pressed or released through another client's XTest.
void otherClientKey(int keyCode, bool down)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    XTestFakeKeyEvent(display, static_cast<unsigned>(keyCode + 8), down ? True : False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

void postToMain(std::function<void()> work)
{
    QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection);
}

// The monitor over the display's raw events, driven by keys pressed as on the
// display's own keyboard and by our injector.
class X11KeyTapTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(tap.permitted(TapMode::listenOnly)) << "no X display with the input extension 2";
        ASSERT_TRUE(hands.ready());
        monitor->setCallbacks({
            .onHits =
                [this](const Hits& more, const std::set<Modifier>&) {
                    onMainThread = onMainThread && QThread::currentThread() == qApp->thread();
                    for (ShortcutHit hit : more) {
                        if (hit.heldFor)
                            holds.push_back(*std::exchange(hit.heldFor, std::nullopt));
                        hits.push_back(hit);
                    }
                },
            .onOtherKey = [this](const TapEvent&) { ++otherKeys; },
        });
        ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    }

    // Events reach the tap in order: once a later plain key is reported, everything before it was.
    void settle()
    {
        const int before = otherKeys;
        hands.tap(KeyCode::o);
        ASSERT_TRUE(waitUntil([&] { return otherKeys > before; }));
        otherKeys = before;
    }

    X11KeyTap tap;
    std::shared_ptr<InjectedKeys> injected {std::make_shared<InjectedKeys>()};
    std::unique_ptr<HotkeyMonitor> monitor {std::make_unique<HotkeyMonitor>(tap, injected, postToMain)};
    PhysicalKeyboard hands;
    // The hits without their holds, which go to `holds`.
    Hits hits;
    std::vector<Seconds> holds;
    int otherKeys {0};
    bool onMainThread {true};
};

TEST_F(X11KeyTapTest, HoldingRightAltAloneTalksDownAndUpOnTheMainThread)
{
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk)}; }));
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "asked of the keyboard itself";
    hands.release(KeyCode::rightAlt);
    // The keyboard shows the key up, but its release has not reached this
    // thread: it is on its way, not lost.
    EXPECT_TRUE(monitor->isHeld(A::pushToTalk)) << "the release is on its way";
    EXPECT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk), up(A::pushToTalk)}; }));
    EXPECT_FALSE(monitor->isHeld(A::pushToTalk));
    EXPECT_TRUE(onMainThread);
}

// The server's own times measure the hold: it stamped the press before the
// tap read it and the release after the user (this test) held on 0.7 s more.
TEST_F(X11KeyTapTest, AReleaseCarriesTheHoldByTheServersTimes)
{
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk)}; }));
    test::settle(700);
    hands.release(KeyCode::rightAlt);
    ASSERT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk), up(A::pushToTalk)}; }));
    ASSERT_EQ(holds.size(), 1U);
    EXPECT_GE(holds.front(), Seconds(0.7));
    EXPECT_LT(holds.front(), Seconds(60)) << "no wrap nor a stamp of another clock";
}

TEST_F(X11KeyTapTest, SeesKeysWhileAnotherClientGrabsTheKeyboard)
{
    Display* grabber = XOpenDisplay(nullptr);
    ASSERT_NE(grabber, nullptr);
    ASSERT_EQ(XGrabKeyboard(grabber, DefaultRootWindow(grabber), False, GrabModeAsync, GrabModeAsync, CurrentTime),
        GrabSuccess);
    XSync(grabber, False);
    hands.press(KeyCode::rightAlt);
    hands.release(KeyCode::rightAlt);
    EXPECT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk), up(A::pushToTalk)}; }));
    XCloseDisplay(grabber);
}

TEST_F(X11KeyTapTest, ListenOnlyNeverSwallowsAShortcutsKey)
{
    ShortcutSet set = ShortcutSet::defaults();
    set.bindings[A::handsFree] = {KeyChord {{Modifier::rightShift}, keyA}};
    monitor->install(set);
    FocusedField target;
    ASSERT_TRUE(target.focused());

    hands.press(KeyCode::rightShift);
    hands.tap(keyA);
    hands.release(KeyCode::rightShift);
    EXPECT_TRUE(waitUntil([&] { return hits == Hits {down(A::handsFree), up(A::handsFree)}; }));
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "A"; })) << target.field().text().toStdString();
}

TEST_F(X11KeyTapTest, OurOwnCtrlVIsNoShortcutButTheUsersIs)
{
    ShortcutSet set = ShortcutSet::defaults();
    set.bindings[A::pasteLast] = {KeyChord {{Modifier::leftControl}, KeyCode::v}};
    monitor->install(set);
    FocusedField target;
    ASSERT_TRUE(target.focused());
    XTestKeyInjector injector(injected);
    KeyboardLayout layout;
    // Without a V in the layout our paste goes through a spare key: ours all the same.
    for (const char* layoutName : {"us", "ru"}) {
        SCOPED_TRACE(layoutName);
        ASSERT_TRUE(layout.use({layoutName}));
        target.field().clear();
        hits.clear();
        QGuiApplication::clipboard()->setText("ours");

        ASSERT_TRUE(injector.paste());
        ASSERT_TRUE(waitUntil([&] { return target.field().text() == "ours"; }));
        settle();
        EXPECT_EQ(hits, Hits {});
        EXPECT_EQ(otherKeys, 0);
        // The field hears the settling key on its own connection, now and then
        // after the tap has: it must have typed it before the field is cleared
        // for the next layout, or it lands in front of the next paste.
        ASSERT_TRUE(waitUntil([&] { return target.field().text().size() == 5; }))
            << target.field().text().toStdString();
    }

    hands.press(KeyCode::leftCtrl);
    hands.tap(KeyCode::v);
    hands.release(KeyCode::leftCtrl);
    EXPECT_TRUE(waitUntil([&] { return hits == Hits {down(A::pasteLast), up(A::pasteLast)}; }));
}

TEST_F(X11KeyTapTest, TheSwitchingChecksBackspaceNeverReachesOurOwnTap)
{
    FocusedField target;
    ASSERT_TRUE(target.focused());
    target.field().setText(QStringLiteral("dictation-check"));
    target.field().setCursorPosition(15);
    XTestKeyInjector injector(injected);
    SystemClipboard clipboard;
    InjectorKeys keys(injector);
    TextInserter inserter(clipboard, keys);
    DesktopFieldProbe probe(inserter, "zorvi", [&] { return injector.backspace(1); });

    ASSERT_TRUE(probe.pressBackspace());
    ASSERT_TRUE(waitUntil([&] { return target.field().text() == "dictation-chec"; }));
    settle();
    EXPECT_EQ(hits, Hits {});
    EXPECT_EQ(otherKeys, 0) << "our Backspace came back as a key of the user's";
}

// The tap cannot keep a chord's keys from the focused window or from the
// window manager, so the default talk and hands-free chords must be ones that
// nothing types and no desktop binds, on the layouts users have: a plain Alt
// on "us" (Alt+Space opens the window menu), AltGr on "de" and "fr".
TEST_F(X11KeyTapTest, TheDefaultHandsFreeChordTypesNothingAndOpensNoMenuOnEverydayLayouts)
{
    const ShortcutSet defaults = ShortcutSet::defaults();
    monitor->install(defaults);
    const KeyChord talk = defaults.chords(A::pushToTalk).front();
    const KeyChord handsFree = defaults.chords(A::handsFree).front();
    std::vector<int> chordKeys;
    for (const Modifier modifier : talk.modifiers)
        chordKeys.push_back(Modifiers::keyCode(modifier));
    for (const Modifier modifier : handsFree.modifiers) {
        if (!talk.modifiers.contains(modifier))
            chordKeys.push_back(Modifiers::keyCode(modifier));
    }
    FocusedField target;
    KeyboardLayout layout;
    const auto menuOpen = [] { return KeyboardGrab::holder() == KeyboardGrab::Holder::grabbed; };
    // The window manager's key bindings act on the window it holds active.
    ASSERT_TRUE(target.focused());
    ASSERT_TRUE(waitUntil([&] {
        const auto active = ActiveWindow::current();
        return active && active->windowId == target.field().window()->winId();
    }));
    for (const char* layoutName : {"us", "de", "fr"}) {
        SCOPED_TRACE(layoutName);
        ASSERT_TRUE(layout.use({layoutName}));
        ASSERT_TRUE(target.focused());
        target.field().clear();
        hits.clear();

        // As a hand does it: the talk key held, the rest of the chord, then
        // all let go. Sent as another client's keys, which the window
        // manager's key bindings hear as they hear the keyboard's.
        for (const int key : chordKeys)
            otherClientKey(key, true);
        if (handsFree.keyCode) {
            otherClientKey(*handsFree.keyCode, true);
            otherClientKey(*handsFree.keyCode, false);
        }
        for (auto key = chordKeys.rbegin(); key != chordKeys.rend(); ++key)
            otherClientKey(*key, false);
        EXPECT_TRUE(waitUntil([&] { return std::find(hits.begin(), hits.end(), down(A::handsFree)) != hits.end(); }));
        EXPECT_EQ(hits.front(), down(A::pushToTalk)) << "the talk key alone comes first";
        const bool opened = menuOpen();
        EXPECT_FALSE(opened) << "a menu took the keyboard";
        if (opened)
            hands.tap(KeyCode::escape);
        // The key pressed after the chord is typed, and nothing before it.
        settle();
        EXPECT_TRUE(waitUntil([&] { return target.field().text() == QStringLiteral("o"); }))
            << target.field().text().toStdString();
    }
}

TEST_F(X11KeyTapTest, StopThenStartForgetsHeldKeys)
{
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(waitUntil([&] { return hits == Hits {down(A::pushToTalk)}; }));
    monitor->stop();
    ASSERT_TRUE(monitor->start(TapMode::listenOnly));
    hands.release(KeyCode::rightAlt);
    settle();
    EXPECT_EQ(hits, Hits {down(A::pushToTalk)}) << "the release of a key held before the start is no hit";
}

TEST_F(X11KeyTapTest, TheMiddleButtonIsButtonThree)
{
    ShortcutSet set = ShortcutSet::defaults();
    set.bindings[A::command] = {KeyChord {{}, std::nullopt, 3}};
    monitor->install(set);
    hands.pressButton(2);
    ASSERT_TRUE(waitUntil([&] { return hits == Hits {down(A::command)}; }));
    EXPECT_TRUE(monitor->isHeld(A::command));
    hands.releaseButton(2);
    EXPECT_TRUE(waitUntil([&] { return hits == Hits {down(A::command), up(A::command)}; }));
}

TEST_F(X11KeyTapTest, DestroyingTheMonitorWhileKeysArriveStopsTheTapAndDropsItsReports)
{
    hands.press(KeyCode::rightAlt);
    hands.release(KeyCode::rightAlt);
    monitor.reset();
    hands.tap(KeyCode::rightAlt);
    EXPECT_FALSE(waitUntil([&] { return !hits.empty(); }, 300));
}

} // namespace
} // namespace zorvi
