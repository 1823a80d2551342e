#include "Adapters/Typing/ContextReader.h"
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/KeyPresser.h"
#include "Adapters/Typing/LastTextReplacer.h"
#include "Adapters/Typing/LearningProbe.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Desktop/KeyboardLayout.h"
#include "Desktop/PhysicalKeyboard.h"
#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Output/LearningAvailability.h"
#include "Platform/Accessibility/AccessibilityBus.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/KeyTap/X11KeyTap.h"
#include "Platform/X11/ActiveWindow.h"
#include "Platform/X11/KeyboardGrab.h"
#include "Shortcuts/KeyCode.h"
#include "StoppedProgram.h"
#include "TargetField.h"
#include "Twins/InMemoryDefaults.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <thread>

// Last: its macros clash with Qt's headers.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

namespace zorvi::test {
namespace {

using Toolkit = TargetField::Toolkit;

std::string toolkitName(const testing::TestParamInfo<Toolkit>& info)
{
    return info.param == Toolkit::qt ? "Qt" : "Gtk";
}

// Keys as another client sends them (evdev codes, down or up), which the
// window manager's key bindings hear.
void typingTestKeys(std::initializer_list<std::pair<int, bool>> keys)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    for (const auto& [code, down] : keys)
        XTestFakeKeyEvent(display, static_cast<unsigned>(code + 8), down ? True : False, 0);
    XSync(display, False);
    XCloseDisplay(display);
}

class Typing : public testing::Test {
protected:
    // Long enough for every delayed restore to have run.
    static void settle()
    {
        waitUntil([] { return false; }, 1200);
    }

    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
};

class TypingInto : public Typing, public testing::WithParamInterface<Toolkit> { };

// The session's accessibility switch turned off, as many desktops ship it,
// and back on when the value goes.
class AccessibilitySwitchedOff {
public:
    AccessibilitySwitchedOff() { set(false); }
    ~AccessibilitySwitchedOff() { set(true); }
    AccessibilitySwitchedOff(const AccessibilitySwitchedOff&) = delete;
    AccessibilitySwitchedOff& operator=(const AccessibilitySwitchedOff&) = delete;

private:
    static void set(bool on)
    {
        auto call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
            QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Set"));
        call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled")
             << QVariant::fromValue(QDBusVariant(on));
        QDBusConnection::sessionBus().call(call);
    }
};

TEST_P(TypingInto, DictationReturnAndBackspaceLandUnderEveryLayout)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam());
    ASSERT_TRUE(field.frontmost());
    // Spare keys given back soon after the last stroke, so that the test sees it.
    CountingKeys keys(std::chrono::milliseconds(500));
    TextInserter inserter(clipboard, keys, Diagnostics::silent());
    KeyPresser presser(keys);
    KeyboardLayout layout;
    std::string expected;
    for (const auto& choice : KeyboardLayout::everyday()) {
        SCOPED_TRACE(choice.name);
        ASSERT_TRUE(layout.use(choice));
        // V and C: the letters of the paste and copy keys, wherever they sit.
        const std::string said = "vivacious";
        EXPECT_EQ(inserter.insert(said, InsertMode::paste), InsertOutcome::inserted);
        expected += (expected.empty() ? "" : " ") + said;
        EXPECT_TRUE(field.waitForText(expected)) << field.text();

        ASSERT_TRUE(keys.injector().backspace(1));
        expected.pop_back();
        EXPECT_TRUE(field.waitForText(expected)) << field.text();
        const int returns = field.returns();
        presser.pressReturn({});
        EXPECT_TRUE(waitUntil([&] { return field.returns() == returns + 1; }));
    }
    // The last layout lacks V: a spare key stood for it at the paste, and goes
    // back once the strokes are over (on a loaded machine, maybe before the
    // field showed the text).
    EXPECT_TRUE(keys.spareKeysAtLastPaste());
    EXPECT_TRUE(waitUntil([&] { return !keys.injector().holdsSpareKeys(); }));
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
}

TEST_P(TypingInto, WithTheAccessibilitySwitchOffThePasteCountsAsInsertedSpacedAfterOurOwnAndNothingReadsTheField)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.frontmost());
    const AccessibilitySwitchedOff off;

    EXPECT_FALSE(LearningProbe::focusedElement());
    EXPECT_FALSE(ContextReader().focusedField());
    // Accessibility mode falls back to the paste; no space either, which the
    // "Hello" before the cursor would have called for had it been read. With
    // no field to read, nothing tells that the text did not arrive: it counts
    // as inserted, and the user's clipboard comes back.
    EXPECT_EQ(inserter.insert("world", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_EQ(keys.pastes(), 1);
    EXPECT_TRUE(field.waitForText("Helloworld")) << field.text();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");

    // The next dictation into the same field follows our own text before the
    // cursor: never glued to it.
    EXPECT_EQ(inserter.insert("Recording of 3176 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Helloworld Recording of 3176 ms.")) << field.text();
    EXPECT_EQ(inserter.insert("(aside)", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Helloworld Recording of 3176 ms. (aside)")) << field.text();
    // Keys pressed there since (the user's own, or our Return) may have moved
    // the cursor off our text: nothing is assumed before it any more.
    inserter.keysPressed();
    EXPECT_EQ(inserter.insert("next", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Helloworld Recording of 3176 ms. (aside)next")) << field.text();
}

// The inserter with the key tap wired as the application wires it: the
// user's other keys reach `TextInserter::keyPressed`, our own paste keys are
// recorded for the tap to skip.
struct InserterWithKeyTap {
    explicit InserterWithKeyTap(Clipboard& clipboard)
        : inserter(clipboard, keys, Diagnostics::silent())
    {
        monitor.setCallbacks({.onOtherKey = [this](const TapEvent& key) {
            ++otherKeys;
            inserter.keyPressed(key.keyCode, key.flags);
        }});
    }
    ~InserterWithKeyTap() { monitor.stop(); }

    std::shared_ptr<InjectedKeys> injected {std::make_shared<InjectedKeys>()};
    CountingKeys keys {InjectorKeys::spareKeyHold, injected};
    TextInserter inserter;
    X11KeyTap tap {};
    HotkeyMonitor monitor {tap, injected,
        [](std::function<void()> work) { QMetaObject::invokeMethod(qApp, std::move(work), Qt::QueuedConnection); }};
    int otherKeys {0};
};

// In a field that cannot be read, what we typed stands for the text before
// the cursor until the user presses a key there, as the key tap hears it: a
// copy leaves the cursor after our text, a key that moves it does not.
TEST_F(Typing, InAFieldThatCannotBeReadACopyBetweenTwoDictationsKeepsThemApartAndHomeDoesNot)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.frontmost());
    const AccessibilitySwitchedOff off;
    InserterWithKeyTap withTap(clipboard);
    TextInserter& inserter = withTap.inserter;
    const int& otherKeys = withTap.otherKeys;
    ASSERT_TRUE(withTap.monitor.start(TapMode::listenOnly));
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());

    EXPECT_EQ(inserter.insert("Recording of 3176 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Recording of 3176 ms.")) << field.text();
    hands.press(KeyCode::leftCtrl);
    hands.tap(KeyCode::c);
    hands.release(KeyCode::leftCtrl);
    ASSERT_TRUE(waitUntil([&] { return otherKeys == 1; }));
    EXPECT_EQ(inserter.insert("Recording of 3180 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Recording of 3176 ms. Recording of 3180 ms.")) << field.text();

    constexpr int home = 102; // KEY_HOME
    hands.tap(home);
    ASSERT_TRUE(waitUntil([&] { return otherKeys == 2; }));
    EXPECT_EQ(inserter.insert("Next", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("NextRecording of 3176 ms. Recording of 3180 ms.")) << field.text();
}

// KDE's editor copies the whole line when nothing is selected and puts the
// caret at the line's start. Where the field cannot be read, a copy that took
// the clipboard tells that the caret may have moved: the next dictation gets
// no blank at the start of the line. A copy that took nothing (the test above)
// still keeps two dictations apart.
TEST_F(Typing, InAFieldThatCannotBeReadACopyThatTookTheLineLeavesNoBlankAtTheLineStart)
{
    const OtherClient::Copy users("the user's own copy");
    InserterWithKeyTap withTap(clipboard);
    ASSERT_TRUE(withTap.monitor.start(TapMode::listenOnly));
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    for (const int key : {KeyCode::c, KeyCode::insert}) {
        SCOPED_TRACE(key == KeyCode::c ? "Ctrl+C" : "Ctrl+Insert");
        TargetField field(Toolkit::qt, {"--line-copy"});
        ASSERT_TRUE(field.frontmost());
        const AccessibilitySwitchedOff off;
        EXPECT_EQ(withTap.inserter.insert("Hello.", InsertMode::paste), InsertOutcome::inserted);
        ASSERT_TRUE(field.waitForText("Hello.")) << field.text();
        // Our paste's restore has run, as it has by the time a user copies.
        ASSERT_TRUE(waitUntil([&] { return !withTap.inserter.pendingSaved(); }));
        const int keysBefore = withTap.otherKeys;
        hands.press(KeyCode::leftCtrl);
        hands.tap(key);
        hands.release(KeyCode::leftCtrl);
        ASSERT_TRUE(waitUntil([&] { return withTap.otherKeys == keysBefore + 1 && field.lineCopies() == 1; }));
        EXPECT_TRUE(waitUntil([] { return OtherClient::readClipboard() == "Hello.\n"; }));
        EXPECT_EQ(withTap.inserter.insert("World.", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(field.waitForText("World.Hello.")) << field.text();
    }
}

// Qt calls a widget focused while the keyboard is in its focus proxy: KDE's
// editor shows a focused tab before the pane, and a focused container and
// status button around its focused editing area. The editing area is what
// gets read, so spacing follows its text and caret.
TEST_F(Typing, AFieldBehindFocusProxiesIsReadForSpacing)
{
    TargetField field(Toolkit::qt, {"--text", "Hello", "--focus-proxies", "--line-copy"});
    ASSERT_TRUE(field.frontmost());
    const auto found = LearningProbe::focusedElement();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->description().editable, std::optional(true)) << found->description().role.name;
    EXPECT_EQ(LearningProbe::readValue(*found), "Hello");

    EXPECT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Hello world.")) << field.text();
    // Its copy of the line put the caret at the line's start, as the field tells.
    PhysicalKeyboard hands;
    ASSERT_TRUE(hands.ready());
    hands.press(KeyCode::leftCtrl);
    hands.tap(KeyCode::c);
    hands.release(KeyCode::leftCtrl);
    ASSERT_TRUE(waitUntil([&] { return field.lineCopies() == 1; }));
    // The copy is done once another client reads it: a loaded field may
    // still be taking the clipboard as it says it copied.
    EXPECT_TRUE(waitUntil([] { return OtherClient::readClipboard() == "Hello world.\n"; }));
    EXPECT_EQ(inserter.insert("Again.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Again.Hello world.")) << field.text();
}

// Our toolkit learns only from its event loop that our window lost the
// keyboard. Where the display names the window in front, the dictation goes
// there, not into the field of ours that the toolkit still calls focused.
TEST_F(Typing, TheWindowInFrontGetsTheTextWhileOurToolkitStillCallsOurFieldFocused)
{
    QWidget window;
    auto* ours = new QLineEdit(QStringLiteral("ours"), &window);
    window.show();
    ASSERT_TRUE(waitUntil([&] {
        if (!window.isActiveWindow())
            window.activateWindow();
        else if (!ours->hasFocus())
            ours->setFocus();
        return ours->hasFocus()
            && FrontmostApp::application().pid == static_cast<pid_t>(QCoreApplication::applicationPid());
    }));
    TargetField field(Toolkit::qt, {"--text", "Hello"});
    ASSERT_TRUE(field.frontmostUnheard());
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr) << "our toolkit heard of the keyboard leaving";

    EXPECT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_EQ(ours->text().toStdString(), "ours");
    EXPECT_TRUE(field.waitForText("Hello world.")) << field.text();
}

// Before a document is made, KDE's editor has its tab focused and nothing that
// takes text. Once its editing area takes text the tab stays marked focused,
// and the field last found (the tab) is not taken for the focus again: the
// editing area is found and read.
TEST_F(Typing, AFieldThatTakesTextBesideAFocusedTabIsReadOnceItDoes)
{
    TargetField field(Toolkit::qt, {"--text", "Hello", "--focus-proxies", "--welcome"});
    ASSERT_TRUE(field.frontmost());
    const auto before = LearningProbe::focusedElement();
    ASSERT_TRUE(before);
    EXPECT_NE(before->description().editable, std::optional(true)) << before->description().role.name;

    ASSERT_TRUE(field.openDocument());
    EXPECT_EQ(inserter.insert("world.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Hello world.")) << field.text();
}

TEST_P(TypingInto, APasteTheFieldDropsLeavesTheTextOnTheClipboard)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam(), {"--text", "Hello", "--drop-pastes"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("words to keep", InsertMode::paste), InsertOutcome::failed);
    EXPECT_EQ(field.dropped(), std::vector<std::string> {" words to keep"}) << "the field fetched the text";
    settle();
    EXPECT_EQ(field.text(), "Hello");
    EXPECT_FALSE(inserter.pendingSaved());
    EXPECT_EQ(OtherClient::readClipboard(), " words to keep");
}

TEST_P(TypingInto, PastesWithSpacingAndPutsTheUsersClipboardBack)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("world", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Hello world")) << field.text();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
    EXPECT_FALSE(inserter.pendingSaved());
}

TEST_P(TypingInto, InsertsThroughAccessibilityAndVerifiesIt)
{
    TargetField field(GetParam(), {"--text", "مرحبا"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("hi 👋🏽", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("مرحبا hi 👋🏽")) << field.text();
    // Under the sanitizers the field may confirm too late, and the paste
    // that follows is then the designed way; the text must land all the same.
#ifndef ZORVI_SANITIZED
    EXPECT_EQ(keys.pastes(), 0);
#endif
}

TEST_F(Typing, AnAlteredAccessibleInsertionIsUndoneBeforeThePaste)
{
    TargetField field(Toolkit::gtk, {"--text", "Hello", "--cut-insertions"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("world", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_EQ(keys.pastes(), 1);
    EXPECT_TRUE(field.waitForText("Hello world")) << field.text();
}

// A busy application takes the text in at its next turn, after it answered
// the call: the field is read until the text shows, and nothing is pasted on
// top of it.
TEST_F(Typing, AnAccessibleInsertionThatLandsLateIsAwaitedNotPastedAgain)
{
    TargetField field(Toolkit::gtk, {"--text", "Hello", "--late-insertions", "300"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("world", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(field.text(), "Hello world");
}

// A loaded application carries the call out but answers it after our
// time-out: the field then holds the text, which is not to be undone or
// pasted again.
TEST_F(Typing, AnAccessibleInsertionAnsweredAfterTheTimeOutCountsAsItLands)
{
    TargetField field(Toolkit::gtk, {"--text", "Hello", "--slow-insertions", "600"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("world", InsertMode::ax), InsertOutcome::inserted);
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(field.text(), "Hello world");
}

// The window manager's window menu, opened with Alt+Space as on every common
// desktop, holds the keyboard: a paste would go to the menu, and the text
// must not take the place of the user's clipboard for it.
TEST_P(TypingInto, NothingIsPastedIntoAMenuThatHoldsTheKeyboard)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.frontmost());
    const auto menuOpen = [] { return KeyboardGrab::holder() == KeyboardGrab::Holder::grabbed; };
    const struct CloseMenu {
        std::function<bool()> open;
        ~CloseMenu()
        {
            if (open())
                typingTestKeys({{KeyCode::escape, true}, {KeyCode::escape, false}});
            waitUntil([&] { return !open(); }, 3000);
        }
    } closeMenu {menuOpen};
    EXPECT_EQ(KeyboardGrab::holder(), KeyboardGrab::Holder::focus);
    // Asked again while the window manager has yet to take the new window as its focused client.
    bool opened = false;
    for (int attempt = 0; attempt < 5 && !opened; ++attempt) {
        typingTestKeys(
            {{KeyCode::leftAlt, true}, {KeyCode::space, true}, {KeyCode::space, false}, {KeyCode::leftAlt, false}});
        opened = waitUntil(menuOpen, 2000);
    }
    ASSERT_TRUE(opened) << "the window menu did not open";

    EXPECT_EQ(inserter.insert("for the field", InsertMode::paste), InsertOutcome::menuOpen);
    EXPECT_FALSE(inserter.pasteExactly("for the field", std::nullopt));
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
    EXPECT_EQ(field.text(), "Hello");
}

// The window in front as an exact paste begins is the one it is for: the
// user switching windows while the search for its field waits on a busy
// program gets the text neither there nor in the window switched to.
TEST_F(Typing, AnExactPasteGoesNowhereWhenTheWindowChangesDuringItsSearch)
{
    TargetField other(Toolkit::gtk, {"--text", "Other"});
    ASSERT_TRUE(other.frontmost());
    const auto otherWindow = ActiveWindow::current();
    ASSERT_TRUE(otherWindow);
    TargetField field(Toolkit::gtk, {"--text", "Hello"});
    ASSERT_TRUE(field.frontmost());

    ASSERT_TRUE(field.slowStates(1, 800));
    QTimer::singleShot(100, [id = otherWindow->windowId] { ActiveWindow::activate(id); });
    EXPECT_FALSE(inserter.pasteExactly(" for the field", std::nullopt));
    settle();
    EXPECT_EQ(keys.pastes(), 0);
    EXPECT_EQ(other.text(), "Other");
    EXPECT_EQ(field.text(), "Hello");
}

TEST_P(TypingInto, PasswordFieldGetsNothing)
{
    const OtherClient::Copy users("kept");
    TargetField field(GetParam(), {"--password"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert("secret words", InsertMode::paste), InsertOutcome::secureField);
    EXPECT_FALSE(inserter.pasteExactly("secret words", std::nullopt));
    EXPECT_EQ(keys.pastes(), 0);
    EXPECT_FALSE(LearningProbe::probeFrontmost().readable);
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "kept");
}

TEST_P(TypingInto, ReadsTheSelectionAndReplacesItWithTheCaretAfterTheNewText)
{
    // "two" after "one " (4 units in both toolkits).
    TargetField field(GetParam(), {"--text", "one two three", "--select", "4", "3"});
    ASSERT_TRUE(field.frontmost());
    SelectionReader reader(inserter);

    EXPECT_EQ(reader.read(), (SelectionRead {SelectedText {Selection {"two", false}}}));
    ASSERT_TRUE(reader.target());
    EXPECT_EQ(reader.target()->range, (TextRange {4, 3}));

    EXPECT_EQ(reader.replace("2️⃣ deux"), ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("one 2️⃣ deux three")) << field.text();
    const auto focused = LearningProbe::focusedElement();
    ASSERT_TRUE(focused);
    // "2️⃣ deux" is 8 UTF-16 units.
    EXPECT_EQ(focused->selectedRange(), (TextRange {12, 0}));
}

TEST_P(TypingInto, ReadsTheTextAroundTheCursorWithEmojiAndArabic)
{
    // The selection is the waving hand with its skin tone: 4 UTF-16 units, 2 code points.
    const QString selectStart = QStringLiteral("6");
    const QString selectLength = GetParam() == Toolkit::qt ? QStringLiteral("4") : QStringLiteral("2");
    TargetField field(GetParam(), {"--text", "مرحبا 👋🏽 world", "--select", selectStart, selectLength});
    ASSERT_TRUE(field.frontmost());

    ContextReader reader;
    // The second start finds the field by checking the one the first found,
    // with its text asked in the same round trip.
    for (const char* start : {"first start", "second start"}) {
        const auto described = reader.focusedField();
        ASSERT_TRUE(described) << start;
        EXPECT_FALSE(described->isSecure) << start;
        ASSERT_TRUE(described->readText) << start;
        EXPECT_EQ(described->readText(), (TextContext {"مرحبا ", " world", "👋🏽"})) << start;
    }
    const auto caret = answeredCaret();
    ASSERT_TRUE(caret);
    EXPECT_GT(caret->height, 0);
}

// A start reads the field's text as it was when the start found the field:
// the text comes with the check that the field found last time is still
// focused, whatever other reads of the field came between the two starts.
// A later read of the same field, or the next start, reads it anew.
// A start gives the field only 50 ms, which a loaded machine may miss; the
// start then goes without the text, as it should: each start checked here is
// one the field answered in time.
TEST_P(TypingInto, AStartReadsTheTextAsTheFieldHeldItWhenFound)
{
    TargetField field(GetParam(), {"--text", "Dear Sam,"});
    ASSERT_TRUE(field.frontmost());
    ContextReader reader;
    const auto before = [](const std::optional<ContextField>& found) {
        const auto read = found && found->readText ? found->readText() : std::nullopt;
        return read ? read->before : std::string("(nothing)");
    };
    const auto answeredStart = [&] {
        std::optional<ContextField> found;
        waitUntil([&] {
            const std::uint64_t unanswered = AccessibleCalls::unanswered();
            found = reader.focusedField();
            return found && AccessibleCalls::unanswered() == unanswered;
        });
        return found;
    };
    EXPECT_EQ(before(answeredStart()), "Dear Sam,");
    // An insertion's search in between.
    const auto inserting = LearningProbe::focusedElement();
    ASSERT_TRUE(inserting);
    ASSERT_EQ(inserting->value(), "Dear Sam,");
    const auto found = answeredStart();

    ASSERT_EQ(inserter.insert(" see you", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(field.waitForText("Dear Sam, see you")) << field.text();
    EXPECT_EQ(before(found), "Dear Sam,") << "not read with the check that found the field";
    EXPECT_TRUE(waitUntil([&] { return before(found) == "Dear Sam, see you"; })) << "the same field read again";
    EXPECT_EQ(before(answeredStart()), "Dear Sam, see you") << "the next start";
    EXPECT_EQ(before(answeredStart()), "Dear Sam, see you") << "the start after it";
}

TEST_P(TypingInto, ReplacesTheLastDictationInPlace)
{
    TargetField field(GetParam(), {"--text", "Dear Sam,"});
    ASSERT_TRUE(field.frontmost());
    LastTextReplacer replacer(inserter);

    ASSERT_EQ(inserter.insert("see you 🙂 soon", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(field.waitForText("Dear Sam, see you 🙂 soon")) << field.text();
    replacer.remember("see you 🙂 soon");
    EXPECT_EQ(replacer.replaceLast("see you tomorrow"), ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("Dear Sam, see you tomorrow")) << field.text();
}

// A loaded application answers a few reads of its text after the usual
// time-out: the replacement gives a step whose reads went unanswered one
// longer wait before the text would go to the clipboard.
TEST_F(Typing, ALastDictationIsReplacedInAFieldSlowToAnswer)
{
    TargetField field(Toolkit::gtk, {"--text", "Dear Sam, see you soon"});
    ASSERT_TRUE(field.frontmost());
    LastTextReplacer replacer(inserter);
    replacer.remember("see you soon");

    ASSERT_TRUE(field.slowReads(6, 350));
    EXPECT_EQ(replacer.replaceLast("see you tomorrow"), ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("Dear Sam, see you tomorrow")) << field.text();
    EXPECT_EQ(keys.pastes(), 0);
}

// The application may be as busy just as the dictation lands: the field is
// looked for once more, patiently, so that a later replacement still finds
// it rather than copying the new text at once.
TEST_F(Typing, AFieldSlowToAnswerWhenTheDictationLandsIsReplacedLater)
{
    TargetField field(Toolkit::gtk, {"--text", "Dear Sam, see you soon"});
    ASSERT_TRUE(field.frontmost());
    LastTextReplacer replacer(inserter);

    ASSERT_TRUE(field.slowStates(4, 400));
    replacer.remember("see you soon");
    EXPECT_EQ(replacer.replaceLast("see you tomorrow"), ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("Dear Sam, see you tomorrow")) << field.text();
    EXPECT_EQ(keys.pastes(), 0);
}

// A dictation that lands while a replacement still waits for the look at
// the field owns the field now: the rewrite of the one before goes to the
// clipboard and the field keeps the newer text.
TEST_F(Typing, AReplacementGivesWayToADictationThatLandsWhileTheFieldIsLookedAt)
{
    TargetField field(Toolkit::gtk, {"--text", "Dear Sam, see you soon"});
    ASSERT_TRUE(field.frontmost());
    LastTextReplacer replacer(inserter);

    ASSERT_TRUE(field.slowStates(1, 400));
    replacer.remember("see you soon");
    QTimer::singleShot(0, [&replacer] { replacer.remember("see you soon"); });
    EXPECT_EQ(replacer.replaceLast("see you tomorrow"), ReplaceOutcome::copied);
    EXPECT_EQ(clipboard.plainText(), "see you tomorrow");
    settle();
    EXPECT_EQ(field.text(), "Dear Sam, see you soon");
    EXPECT_EQ(keys.pastes(), 0);
}

TEST_P(TypingInto, FindsTheCaretInTheTextAndAtItsEndAsTheToolkitAnswers)
{
    const std::string text = "Dear Sam, see you";
    const auto caretAt = [&](const QString& offset) {
        TargetField field(GetParam(), {"--text", QString::fromStdString(text), "--select", offset, "0"});
        EXPECT_TRUE(field.frontmost());
        const auto caret = answeredCaret();
        test::settle(200);
        EXPECT_EQ(field.errors().find("extents"), std::string::npos) << "the toolkit refused a question";
        return caret;
    };
    const auto start = caretAt(QStringLiteral("0"));
    const auto middle = caretAt(QStringLiteral("5"));
    const auto end = caretAt(QString::number(text.size()));
    ASSERT_TRUE(start && middle && end);
    for (const auto& caret : {*start, *middle, *end})
        EXPECT_GT(caret.height, 0);
    // The box follows the caret along the line.
    EXPECT_LT(start->x, middle->x);
    EXPECT_LT(middle->x, end->x);
    EXPECT_NEAR(start->y, end->y, 1);
}

// An empty field has no character at its caret. GTK answers the question for
// the text's end with the caret's box; Qt has none to give there, and its
// rich-text editor sets a cursor past its document's end to find that out,
// which it warns of: the caret's read must not ask it.
TEST_F(Typing, TheCaretOfAnEmptyFieldIsAskedOnlyWhereTheToolkitAnswers)
{
    struct Empty {
        const char* name;
        Toolkit toolkit;
        QStringList arguments;
        bool boxed;
    };
    const std::vector<Empty> fields {
        {"Qt line", Toolkit::qt, {}, false},
        {"Qt rich-text editor", Toolkit::qt, {QStringLiteral("--rich")}, false},
        {"GTK entry", Toolkit::gtk, {}, true},
        {"GTK text view", Toolkit::gtk, {QStringLiteral("--text-view")}, true},
    };
    for (const Empty& empty : fields) {
        SCOPED_TRACE(empty.name);
        TargetField field(empty.toolkit, empty.arguments);
        ASSERT_TRUE(field.frontmost());
        const auto caret = ContextReader::caretRect();
        EXPECT_EQ(caret.has_value(), empty.boxed);
        // The answer came after the question was handled: any complaint is in the pipe already.
        waitUntil([] { return false; }, 200);
        EXPECT_EQ(field.errors().find("out of range"), std::string::npos) << field.errors();
        EXPECT_EQ(field.errors().find("extents"), std::string::npos) << field.errors();
    }
}

INSTANTIATE_TEST_SUITE_P(Toolkits, TypingInto, testing::Values(Toolkit::qt, Toolkit::gtk), toolkitName);

TEST_F(Typing, OneSearchForTheFocusedFieldServesEverythingWithinItsScope)
{
    TargetField first(Toolkit::qt, {"--text", "first"});
    ASSERT_TRUE(first.focused());
    const LearningProbe::SharedFocus insertion;
    const auto found = LearningProbe::focusedElement();
    ASSERT_TRUE(found);
    ASSERT_EQ(found->value(), "first");

    TargetField second(Toolkit::qt, {"--text", "second"});
    ASSERT_TRUE(second.focused());
    EXPECT_EQ(LearningProbe::focusedElement(), found) << "the scope searched again";
    {
        const LearningProbe::SharedFocus nested;
        EXPECT_EQ(LearningProbe::focusedElement(), found) << "a nested scope searched again";
    }
    // Another thread has scopes of its own: it finds the second field once
    // the accessibility bus tells of its focus, a little after the window
    // system does; this thread's scope never does.
    std::optional<std::string> elsewhere;
    const auto searchElsewhere = [&] {
        std::thread([&] {
            const auto focused = LearningProbe::focusedElement();
            elsewhere = focused ? focused->value() : std::nullopt;
        }).join();
        return elsewhere == "second";
    };
    EXPECT_TRUE(waitUntil(searchElsewhere, 10000)) << elsewhere.value_or("(nothing)");
    EXPECT_EQ(LearningProbe::focusedElement(), found) << "the scope searched again";
}

// The field whose text the start reads and the one an insertion goes to are
// the ones focused now: the element found last time serves only while it is
// still the focused element of the active window.
TEST_F(Typing, TheFieldFocusedNowIsReadAfterTheFocusMovesWithinAndBetweenApplications)
{
    const auto atStart = [] {
        const auto field = ContextReader().focusedField();
        const auto read = field && field->readText ? field->readText() : std::nullopt;
        return read ? read->before : std::string("(nothing)");
    };
    const auto atInsertion = [] {
        const auto element = LearningProbe::focusedElement();
        const auto value = element ? element->value() : std::nullopt;
        return value.value_or("(nothing)");
    };
    const auto expectFocusedField = [&](const std::string& text, const char* when) {
        // Twice: the first read may search, the second may use what it found.
        for (int read = 0; read < 2; ++read) {
            EXPECT_EQ(atStart(), text) << when;
            EXPECT_EQ(atInsertion(), text) << when;
        }
    };

    // The desktop names the active window on its own time: reads follow it.
    const auto activeIs = [](const TargetField& field) {
        return waitUntil(
            [&] {
                const auto active = ActiveWindow::current();
                return active && active->pid == static_cast<pid_t>(field.pid());
            },
            5000);
    };
    TargetField first(Toolkit::qt, {"--text", "first", "--second-field", "second"});
    ASSERT_TRUE(first.focused());
    expectFocusedField("first", "at the first field");

    // Within one application, read as soon as it says the focus moved.
    ASSERT_TRUE(first.moveFocusTo("second"));
    expectFocusedField("second", "right after the focus moved to the second field");
    ASSERT_TRUE(first.moveFocusTo("field"));
    expectFocusedField("first", "right after the focus moved back");

    // Another application: its own field, not the one found in the first.
    TargetField other(Toolkit::qt, {"--text", "other"});
    ASSERT_TRUE(other.focused());
    ASSERT_TRUE(activeIs(other));
    expectFocusedField("other", "in the other application");

    // Back in the first application, now at its second field: what was found
    // there before is no longer focused.
    ASSERT_TRUE(first.moveFocusTo("second"));
    ASSERT_TRUE(activeIs(first));
    EXPECT_EQ(atStart(), "second") << "right after the switch back";
    EXPECT_EQ(atInsertion(), "second") << "right after the switch back";
    ASSERT_TRUE(other.moveFocusTo("field"));
    ASSERT_TRUE(activeIs(other));
    EXPECT_EQ(atStart(), "other") << "right after the switch to the other application";
    EXPECT_EQ(atInsertion(), "other") << "right after the switch to the other application";
}

// Each request is told once, as it arrives. Only the reader's own are
// counted for it: a reader that a test before this one ended may have asked
// just before it went, and the request still comes.
TEST_F(Typing, TheClipboardTellsOfARequestForItsDataAsItArrives)
{
    int signalled = 0;
    QObject::connect(&clipboard, &SystemClipboard::dataRequested, [&] { ++signalled; });
    clipboard.write(ClipboardItem {ClipboardFormat {QStringLiteral("text/plain"), QByteArray("asked for")}});
    const auto before = clipboard.dataRequests();

    QProcess reader;
    reader.start(QStringLiteral("xclip"),
        {QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("-t"),
            QStringLiteral("UTF8_STRING")});
    ASSERT_TRUE(reader.waitForStarted());
    const auto pid = static_cast<pid_t>(reader.processId());
    ASSERT_TRUE(clipboard.tellsAsker(pid));
    ASSERT_TRUE(waitUntil([&] { return reader.state() == QProcess::NotRunning; }));
    EXPECT_EQ(reader.readAllStandardOutput().toStdString(), "asked for");
    EXPECT_EQ(clipboard.toldRequestsFrom(pid), 1);
    EXPECT_EQ(signalled, clipboard.dataRequests() - before);
}

TEST_F(Typing, OnlyTheNewestPasteRestoresAndAUserCopyInBetweenIsKept)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.frontmost());
    {
        const OtherClient::Copy users("before both");
        ASSERT_TRUE(inserter.pasteExactly("first ", std::nullopt));
        waitUntil([] { return false; }, 300);
        ASSERT_TRUE(inserter.pasteExactly("second", std::nullopt));
        EXPECT_TRUE(field.waitForText("first second")) << field.text();
        EXPECT_EQ(OtherClient::awaitClipboard("before both"), "before both");
    }
    ASSERT_TRUE(inserter.pasteExactly(" third", std::nullopt));
    const OtherClient::Copy users("copied meanwhile");
    // The restore has looked at the clipboard and left the copy there.
    EXPECT_TRUE(waitUntil([&] { return !inserter.pendingSaved(); }));
    EXPECT_EQ(OtherClient::readClipboard(), "copied meanwhile");
}

// The user's clipboard is saved as the dictation ends, so that the paste need
// not wait for its owner; a copy made after that is what comes back.
TEST_F(Typing, TheClipboardReadAheadIsRestoredUnlessTheUserCopiedSince)
{
    TargetField field(Toolkit::qt);
    ASSERT_TRUE(field.frontmost());
    {
        const OtherClient::Copy users("read ahead");
        settle();
        inserter.readAhead();
        EXPECT_EQ(inserter.insert("kept", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(field.waitForText("kept")) << field.text();
        EXPECT_EQ(OtherClient::awaitClipboard("read ahead"), "read ahead");
    }
    const OtherClient::Copy earlier("stale");
    settle();
    inserter.readAhead();
    const OtherClient::Copy users("copied after");
    EXPECT_EQ(inserter.insert("again", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("kept again")) << field.text();
    EXPECT_TRUE(waitUntil([&] { return !inserter.pendingSaved(); }));
    EXPECT_EQ(OtherClient::readClipboard(), "copied after");
}

// The field reads the forms at its paste key: read later by another client,
// they may already have made way for the user's own clipboard.
TEST_F(Typing, RichPasteOffersHtmlAndRtfBesideThePlainText)
{
    TargetField field(Toolkit::qt, {"--show-offers"});
    ASSERT_TRUE(field.frontmost());
    const RichPasteForms forms {"{\\rtf1\\ansi {\\b Bold} move}", "<html><body><b>Bold</b> move</body></html>"};
    inserter.setRichSnippets([](const std::vector<std::string>& cues) {
        return cues == std::vector<std::string> {"bold"} ? std::vector<RichSnippetSource> {{"Bold", "**Bold**"}}
                                                         : std::vector<RichSnippetSource> {};
    });
    inserter.setComposeRich([&](const std::string& text, const std::vector<RichSnippetSource>& sources) {
        return text == "Bold move" && sources.size() == 1 ? std::optional(forms) : std::nullopt;
    });

    EXPECT_EQ(inserter.insert("Bold move", InsertMode::ax, {"bold"}), InsertOutcome::inserted);
    EXPECT_EQ(keys.pastes(), 1);
    EXPECT_TRUE(field.waitForText("Bold move")) << field.text();
    EXPECT_EQ(field.offered(),
        (std::vector<std::string> {
            "text/html=" + forms.htmlDocument, "text/rtf=" + forms.rtf, "x-kde-passwordManagerHint=secret"}));
}

// A spoken snippet with every kind of formatting: bold, italic, a link, a
// bulleted Arabic paragraph.
const RichSnippetSource hoursSnippet {"Hours: 9 to 5, see docs: https://example.com/h\n- مرحبا بك",
    "**Hours:** *9 to 5*, see [docs](https://example.com/h)\n- مرحبا **بك**"};

class RichPasteInto : public Typing, public testing::WithParamInterface<Toolkit> {
protected:
    void SetUp() override
    {
        inserter.setRichSnippets([](const std::vector<std::string>& cues) {
            return cues == std::vector<std::string> {"hours"} ? std::vector<RichSnippetSource> {hoursSnippet}
                                                              : std::vector<RichSnippetSource> {};
        });
        inserter.setComposeRich(&RichPasteForms::compose);
    }
};

TEST_P(RichPasteInto, ARichFieldGetsTheSnippetsFormatting)
{
    TargetField field(GetParam(), {"--rich"});
    ASSERT_TRUE(field.frontmost());

    EXPECT_EQ(inserter.insert(hoursSnippet.plain, InsertMode::paste, {"hours"}), InsertOutcome::inserted);
    // Qt reads the HTML form and keeps the list; the GTK view reads the RTF
    // form, where a list mark is text.
    const std::string expected = GetParam() == Toolkit::qt
        ? "<b>Hours:</b> <i>9 to 5</i>, see <a https://example.com/h>docs</a>\n[rtl] [ul] مرحبا <b>بك</b>"
        : "<b>Hours:</b> <i>9 to 5</i>, see <a https://example.com/h>docs</a>\n[rtl] • مرحبا <b>بك</b>";
    EXPECT_TRUE(field.waitForRich(expected)) << field.rich();
}

TEST_P(RichPasteInto, APlainFieldGetsThePlainText)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(GetParam(), {"--text", "Our"});
    ASSERT_TRUE(field.frontmost());

    const RichSnippetSource oneLine {"Hours: 9 to 5", "**Hours:** 9 to 5"};
    inserter.setRichSnippets([&](const std::vector<std::string>&) { return std::vector<RichSnippetSource> {oneLine}; });
    EXPECT_EQ(inserter.insert("Hours: 9 to 5 today", InsertMode::paste, {"hours"}), InsertOutcome::inserted);
    EXPECT_TRUE(field.waitForText("Our Hours: 9 to 5 today")) << field.text();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
}

INSTANTIATE_TEST_SUITE_P(Toolkits, RichPasteInto, testing::Values(Toolkit::qt, Toolkit::gtk), toolkitName);

// A loaded application answers the search for its focused field, or the
// reads of its text, a second late. Typing waits for it as long as it takes
// within its bounds, so the text lands once, spaced after what the field
// holds, and counts as seen to land: nothing was left unchecked.
class SlowFieldTypingInto : public testing::TestWithParam<Toolkit> {
protected:
    static constexpr int late = 1000;

    // Every line of the inserter that says a field could not tell whether
    // the text arrived.
    std::vector<std::string> unchecked() const
    {
        std::vector<std::string> found;
        for (const std::string& line : logged) {
            if (line.find("whether") != std::string::npos || line.find("could not be read") != std::string::npos)
                found.push_back(line);
        }
        return found;
    }
    std::string everyLine() const
    {
        std::string all;
        for (const std::string& line : logged)
            all += line + "\n";
        return all;
    }

    std::vector<std::string> logged;
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {
        clipboard, keys, Diagnostics([this](DiagnosticLevel, std::string_view line) { logged.emplace_back(line); })};
};

TEST_P(SlowFieldTypingInto, EachDictationLandsSpacedAndIsSeenToLand)
{
    TargetField field(GetParam(), {"--text", "Hello"});
    ASSERT_TRUE(field.frontmost());
    struct Step {
        const char* name;
        InsertMode mode;
        bool statesLate;
        std::string said;
    };
    const std::vector<Step> steps {
        {"pasted into a field found late", InsertMode::paste, true, "world"},
        {"pasted into a field read late", InsertMode::paste, false, "again"},
        {"given over the bus to a field found late", InsertMode::ax, true, "and more"},
        {"given over the bus to a field read back late", InsertMode::ax, false, "at last"},
    };
    std::string expected = "Hello";
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        ASSERT_TRUE(step.statesLate ? field.slowStates(2, late) : field.slowReads(2, late));
        EXPECT_EQ(inserter.insert(step.said, step.mode), InsertOutcome::inserted);
        expected += " " + step.said;
        EXPECT_TRUE(field.waitForText(expected)) << field.text();
        EXPECT_EQ(unchecked(), std::vector<std::string> {}) << everyLine();
        logged.clear();
    }
}

TEST_P(SlowFieldTypingInto, ASelectionIsReadAndReplaced)
{
    TargetField field(GetParam(), {"--text", "one two three", "--select", "4", "3"});
    ASSERT_TRUE(field.frontmost());
    SelectionReader reader(inserter);

    ASSERT_TRUE(field.slowStates(2, late));
    EXPECT_EQ(reader.read(), (SelectionRead {SelectedText {Selection {"two", false}}}));
    ASSERT_TRUE(field.slowStates(2, late));
    EXPECT_EQ(reader.replace("deux"), ReplaceOutcome::replaced);
    EXPECT_TRUE(field.waitForText("one deux three")) << field.text();
}

TEST_P(SlowFieldTypingInto, ARichPasteLandsFormatted)
{
    inserter.setRichSnippets([](const std::vector<std::string>& cues) {
        return cues == std::vector<std::string> {"hours"} ? std::vector<RichSnippetSource> {hoursSnippet}
                                                          : std::vector<RichSnippetSource> {};
    });
    inserter.setComposeRich(&RichPasteForms::compose);
    TargetField field(GetParam(), {"--rich"});
    ASSERT_TRUE(field.frontmost());

    // Both the search for the field and the read of its text answered late.
    ASSERT_TRUE(field.slowStates(1, late));
    ASSERT_TRUE(field.slowReads(1, late));
    EXPECT_EQ(inserter.insert(hoursSnippet.plain, InsertMode::paste, {"hours"}), InsertOutcome::inserted);
    const std::string expected = GetParam() == Toolkit::qt
        ? "<b>Hours:</b> <i>9 to 5</i>, see <a https://example.com/h>docs</a>\n[rtl] [ul] مرحبا <b>بك</b>"
        : "<b>Hours:</b> <i>9 to 5</i>, see <a https://example.com/h>docs</a>\n[rtl] • مرحبا <b>بك</b>";
    EXPECT_TRUE(field.waitForRich(expected)) << field.rich();
    EXPECT_EQ(unchecked(), std::vector<std::string> {}) << everyLine();
}

INSTANTIATE_TEST_SUITE_P(Toolkits, SlowFieldTypingInto, testing::Values(Toolkit::qt, Toolkit::gtk), toolkitName);

TEST_F(Typing, NamesTheFrontmostApplicationAndItsWindow)
{
    TargetField qtField(Toolkit::qt, {"--title", "Notes — draft"});
    ASSERT_TRUE(qtField.focused());
    ASSERT_TRUE(test::waitUntil([&] { return FrontmostApp::application().pid == qtField.pid(); }));
    FrontmostApp frontmost;
    const AppContext qtContext = frontmost.current();
    EXPECT_EQ(qtContext.appId, "org.zorvi.TypingTarget");
    EXPECT_EQ(qtContext.windowTitle, "Notes — draft");
    ASSERT_TRUE(qtContext.windowId);
    EXPECT_EQ(frontmost.currentWindowId(), qtContext.windowId);
    EXPECT_TRUE(frontmost.stillShows(qtContext));

    TargetField gtkField(Toolkit::gtk, {"--title", "رسالة"});
    ASSERT_TRUE(gtkField.focused());
    // The window manager names the new active window a moment after the focus moves.
    ASSERT_TRUE(test::waitUntil([&] { return FrontmostApp::application().pid == gtkField.pid(); }));
    const auto app = FrontmostApp::application();
    // No desktop entry names it: GTK's window class, the program name capitalised.
    EXPECT_EQ(app.appId, "Zorvi-gtk-field");
    EXPECT_EQ(app.windowTitle, "رسالة");
    EXPECT_EQ(app.pid, gtkField.pid());
    EXPECT_NE(app.windowId, *qtContext.windowId);
    EXPECT_FALSE(frontmost.stillShows(qtContext));
}

// A field in front whose dictation the watch follows.
class CorrectionWatch : public Typing {
protected:
    // The user retypes one word of the field.
    static bool retypeOneWord()
    {
        const auto element = LearningProbe::focusedElement();
        return element && element->setSelectedRange({16, 5}) && element->replaceSelection("quarterly");
    }

    void SetUp() override
    {
        // The field in front stands for the one a dictation typed into.
        watcher.setTypedInto([] { return LearningProbe::focusedElement(); });
    }

    TargetField field {Toolkit::qt, {"--text", "please send the quick report today"}};
    InMemoryDefaults defaults;
    LearningAvailability availability {"learningAvailability", defaults};
    CorrectionWatcher watcher {availability, [] { return true; }, Diagnostics::silent()};
};

TEST_F(CorrectionWatch, OneEditedWordGivesOneCorrectionPair)
{
    ASSERT_TRUE(field.frontmost());
    std::vector<CorrectionPair> delivered;
    std::string deliveredFor;
    watcher.setOnPairs([&](const std::vector<CorrectionPair>& pairs, const std::string& appId) {
        delivered = pairs;
        deliveredFor = appId;
    });
    const AppContext context {FrontmostApp::application().appId, "", std::nullopt, false};

    watcher.watch("send the quick report", context);
    ASSERT_TRUE(waitUntil([&] { return watcher.isOpen(); }));
    EXPECT_EQ(availability.all().size(), 1u);
    ASSERT_TRUE(retypeOneWord());
    ASSERT_TRUE(field.waitForText("please send the quarterly report today"));
    // A tick stores the edited field; stopping ends the window.
    ASSERT_TRUE(waitUntil([&] { return watcher.lastRead() == "please send the quarterly report today"; }));
    watcher.stopWatching();

    EXPECT_EQ(delivered, (std::vector<CorrectionPair> {{"quick", "quarterly"}}));
    EXPECT_EQ(deliveredFor, context.appId);
}

// The watch looks at the field once a second. A program that stopped
// answering, as one laying out a long page does, keeps those looks waiting:
// none of them waits on this thread, where the talk key's presses arrive,
// and the watch goes on once the program answers again.
TEST_F(CorrectionWatch, NeverWaitsOnTheMainThreadForAStoppedProgram)
{
    ASSERT_TRUE(field.frontmost());
    watcher.watch("send the quick report", {FrontmostApp::application().appId, "", std::nullopt, false});
    ASSERT_TRUE(waitUntil([&] { return watcher.isOpen(); }));

    const std::uint64_t unanswered = AccessibleCalls::unanswered();
    StoppedProgram stopped(field.pid());
    ASSERT_TRUE(stopped.stopped());
    // Past two ticks, each of whose calls the stopped program leaves unanswered.
    const auto ticks = 2 * CorrectionWatcher::tickInterval + AtSpi::defaultTimeout;
    waitUntil([] { return false; }, static_cast<int>(ticks.count()));
    EXPECT_EQ(AccessibleCalls::unanswered(), unanswered) << "a look of the watch waited on the main thread";
    EXPECT_TRUE(watcher.isOpen());

    stopped.resume();
    ASSERT_TRUE(retypeOneWord());
    EXPECT_TRUE(waitUntil([&] { return watcher.lastRead() == "please send the quarterly report today"; }));
}

} // namespace
} // namespace zorvi::test
