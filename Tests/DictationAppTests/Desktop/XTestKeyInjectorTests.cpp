/*
 * Runs the X key injector against a live display and checks what a focused text field receives,
 * which events land in the shared record, and what state the keyboard is left in. The fixture
 * gives one InjectedKeys record to the injector, and the tests then consume entries from it to
 * prove what was sent. Text arrives through the event loop, so field contents are waited for
 * rather than read at once. Clipboard text has to be set before each paste, because the paste
 * itself sends only key strokes.
 */
#include "Platform/X11/XTestKeyInjector.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/FocusedField.h"
#include "Desktop/KeyboardLayout.h"
#include "Desktop/PhysicalKeyboard.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/X11/X11Keys.h"
#include "Shortcuts/KeyCode.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>
#include <gmock/gmock.h>

// Last: its macros (None, Bool, Status) clash with the headers above.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

namespace zorvi {
namespace {

using test::FocusedField;
using test::KeyboardLayout;
using test::PhysicalKeyboard;
using test::waitUntil;

// X keysyms of Latin letters are their ASCII codes.
constexpr unsigned long keysymV = 'v';

class XTestKeyInjectorTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test sends keys
        // without a working injector, keyboard and focused field.
        ASSERT_TRUE(injector.available()) << "no X display with the test extension";
        ASSERT_TRUE(hands.ready()) << "the display has no Xvfb keyboard and mouse";
        ASSERT_TRUE(target.focused());
    }

    // Declared before the injector, whose initializer reads it: members are built in declaration
    // order.
    std::shared_ptr<InjectedKeys> record {std::make_shared<InjectedKeys>()};
    XTestKeyInjector injector {record};
    PhysicalKeyboard hands;
    FocusedField target;
};

TEST_F(XTestKeyInjectorTest, PastesIntoTheFocusedFieldAndRecordsEveryEventItSent)
{
    QGuiApplication::clipboard()->setText("dictated");
    ASSERT_TRUE(injector.paste());
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "dictated"; })) << target.field().text().toStdString();

    // One paste is four events: Ctrl down, V down, V up, Ctrl up. Consuming uses an entry up, so
    // asking for the V press a second time finds nothing.
    EXPECT_TRUE(record->consume(KeyCode::leftCtrl, KeyChange::press));
    EXPECT_TRUE(record->consume(KeyCode::v, KeyChange::press));
    EXPECT_TRUE(record->consume(KeyCode::v, KeyChange::release));
    EXPECT_TRUE(record->consume(KeyCode::leftCtrl, KeyChange::release));
    EXPECT_FALSE(record->consume(KeyCode::v, KeyChange::press));
}

TEST_F(XTestKeyInjectorTest, ReleasesAModifierTheUserStillHoldsBeforePasting)
{
    QGuiApplication::clipboard()->setText("held");
    // Alt is still down when the paste starts, and the field would otherwise see Ctrl+Alt+V. The
    // injector lifts Alt itself and records that release as its own, apart from the one the hand
    // makes afterwards.
    hands.press(KeyCode::rightAlt);
    ASSERT_TRUE(injector.paste());
    hands.release(KeyCode::rightAlt);
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "held"; })) << target.field().text().toStdString();
    EXPECT_TRUE(record->consume(KeyCode::rightAlt, KeyChange::release));
}

// Our paste goes through the keyboard the user typed on last: the core
// keyboard stays on it, and no client is told of a new keyboard, which would
// have each of them read its keymap again just as the user's next key goes
// down.
TEST_F(XTestKeyInjectorTest, APasteLeavesTheCoreKeyboardOnTheDeviceTheUserTypesOn)
{
    Display* watcher = XOpenDisplay(nullptr);
    ASSERT_NE(watcher, nullptr);
    int opcode = 0, xkbEvent = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
    // All XKB events share the one event code returned in xkbEvent, so the counting below also has
    // to look at the xkb_type inside.
    ASSERT_TRUE(XkbQueryExtension(watcher, &opcode, &xkbEvent, &error, &major, &minor));
    XkbSelectEvents(watcher, XkbUseCoreKbd, XkbNewKeyboardNotifyMask, XkbNewKeyboardNotifyMask);
    // XSync waits for the server, so notices it has already sent are queued before they are
    // counted. The loop empties the queue, which makes each call count only what came since the
    // last one.
    const auto notices = [&] {
        XSync(watcher, False);
        int count = 0;
        while (XPending(watcher) > 0) {
            XEvent event;
            XNextEvent(watcher, &event);
            if (event.type == xkbEvent && reinterpret_cast<const XkbEvent&>(event).any.xkb_type == XkbNewKeyboardNotify)
                ++count;
        }
        return count;
    };
    // Makes the user's device the last one typed on. That may itself cause a notice, so the first
    // count is thrown away.
    hands.tap(KeyCode::leftShift);
    notices();

    QGuiApplication::clipboard()->setText("same");
    // Pastes alternate with the user's keys, so a paste through another device would show up as
    // the keyboard switching back and forth.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(injector.paste());
        hands.tap(KeyCode::leftShift);
    }
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "samesamesame"; }))
        << target.field().text().toStdString();
    EXPECT_EQ(notices(), 0);
    XCloseDisplay(watcher);
}

TEST_F(XTestKeyInjectorTest, PressesBackspaceAndReturn)
{
    // setText leaves the cursor at the end, so two Backspaces take "c" and then "b".
    target.field().setText("abc");
    QSignalSpy returned(&target.field(), &QLineEdit::returnPressed);
    ASSERT_TRUE(injector.backspace(2));
    EXPECT_TRUE(waitUntil([&] { return target.field().text() == "a"; })) << target.field().text().toStdString();
    ASSERT_TRUE(injector.pressReturn({}));
    EXPECT_TRUE(waitUntil([&] { return returned.count() == 1; }));
}

TEST_F(XTestKeyInjectorTest, PastesDeletesAndReturnsUnderEveryLayoutItFollows)
{
    QSignalSpy returned(&target.field(), &QLineEdit::returnPressed);
    KeyboardLayout layout;
    for (const auto& choice : KeyboardLayout::everyday()) {
        SCOPED_TRACE(choice.name);
        ASSERT_TRUE(layout.use(choice));
        target.field().clear();
        QGuiApplication::clipboard()->setText("pasted");
        ASSERT_TRUE(injector.paste());
        EXPECT_TRUE(waitUntil([&] { return target.field().text() == "pasted"; }))
            << target.field().text().toStdString();
        // Shift+Insert pastes here too: the Insert key found in the layout.
        ASSERT_TRUE(injector.paste(PasteChord::shiftInsertPrimary));
        EXPECT_TRUE(waitUntil([&] { return target.field().text() == "pastedpasted"; }))
            << target.field().text().toStdString();
        // Two pastes of six letters make twelve; three Backspaces leave the nine of "pastedpas".
        ASSERT_TRUE(injector.backspace(3));
        EXPECT_TRUE(waitUntil([&] { return target.field().text() == "pastedpas"; }))
            << target.field().text().toStdString();
        // The spy lives across all layouts, so the count is compared with its value just before
        // this Return.
        const int returnsBefore = static_cast<int>(returned.count());
        ASSERT_TRUE(injector.pressReturn({}));
        EXPECT_TRUE(waitUntil([&] { return returned.count() == returnsBefore + 1; }));

        // Only a layout without V borrows a spare key for it, and gives it back.
        const bool latin = choice.layouts != "ru" && choice.group == 0;
        // Has to come before the release below, which gives the borrowed key back. For "ru" latin
        // is false, so a spare key must be there.
        EXPECT_EQ(injector.spareKeyFor(keysymV).has_value(), !latin);
        injector.releaseSpareKeys();
        EXPECT_FALSE(injector.holdsSpareKeys());
    }
}

TEST_F(XTestKeyInjectorTest, ASpareKeyIsBoundOnlyWhileItIsNeeded)
{
    KeyboardLayout layout;
    ASSERT_TRUE(layout.use({"ru"}));
    QGuiApplication::clipboard()->setText("в обмен");
    ASSERT_TRUE(injector.paste());
    ASSERT_TRUE(waitUntil([&] { return target.field().text() == "в обмен"; })) << target.field().text().toStdString();
    // Kept from before the release, because the key's number is needed afterwards to look it up in
    // the keymap.
    const auto spare = injector.spareKeyFor(keysymV);
    ASSERT_TRUE(spare);
    // Our own strokes on it are known to the key tap by the same key code.
    EXPECT_TRUE(record->consume(KeyCode::leftCtrl, KeyChange::press));
    // The spare key is an X key code, while the record uses evdev codes, which are 8 lower: X 38
    // is evdev 30.
    EXPECT_TRUE(record->consume(X11Keys::toEvdev(*spare), KeyChange::press));
    EXPECT_TRUE(record->consume(X11Keys::toEvdev(*spare), KeyChange::release));

    injector.releaseSpareKeys();
    Display* display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    int perKey = 0;
    // Asks the server for this single key over a fresh connection, so the answer doesn't rest on
    // the injector's own view. The key counts as empty only if all its perKey symbols are
    // NoSymbol.
    KeySym* symbols = XGetKeyboardMapping(display, static_cast<::KeyCode>(*spare), 1, &perKey);
    bool empty = true;
    for (int index = 0; index < perKey; ++index)
        empty = empty && symbols[index] == NoSymbol;
    XFree(symbols);
    XCloseDisplay(display);
    EXPECT_TRUE(empty) << "the spare key is empty again";
}

// Uses no fixture, since its SetUp demands a working display. Without a connection each send must
// report false.
TEST(XTestKeyInjectorWithoutDisplay, SendsNothing)
{
    XTestKeyInjector injector(std::make_shared<InjectedKeys>(), ":9999");
    EXPECT_FALSE(injector.available());
    EXPECT_FALSE(injector.paste());
    EXPECT_FALSE(injector.backspace(1));
}

} // namespace
} // namespace zorvi
