// The dictation engine delivering into real windows through the real
// inserter and frontmost-application reader; audio, service and indicator
// are the core's in-memory twins.
#include "Adapters/Typing/CorrectionWatcher.h"
#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/LastTextReplacer.h"
#include "Adapters/Typing/SelectionReader.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Dictation/DictationController.h"
#include "Kit/Fields/NaturalTextField.h"
#include "Output/LearningAvailability.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "Platform/X11/ActiveWindow.h"
#include "StoppedProgram.h"
#include "Support/Json.h"
#include "TargetField.h"
#include "Twins/InMemoryAudio.h"
#include "Twins/InMemoryDefaults.h"
#include "Twins/InMemoryIndicator.h"
#include "Twins/InMemoryMetrics.h"
#include "Twins/InMemoryNetwork.h"
#include "Twins/InMemoryServer.h"
#include "Twins/InMemoryTransformer.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <csignal>
#include <functional>

namespace zorvi::test {
namespace {

using Signal = ControllerEvent::Signal;
using Toolkit = TargetField::Toolkit;

class Delivery : public testing::Test {
protected:
    // What the result chips do: copy their new version (no replacer), or
    // replace the last dictation through the real replacer, a real
    // correction watch following each dictation as spoken.
    enum class Chips { copy, replace };

    explicit Delivery(Chips chips = Chips::copy)
        : replacer(chips == Chips::replace ? std::make_shared<LastTextReplacer>(*inserter) : nullptr)
        , watcher(chips == Chips::replace ? std::make_shared<CorrectionWatcher>(
                      availability, [] { return true; }, Diagnostics::silent())
                                          : nullptr)
    {
        audio->confirmStopsAtOnce(true);
        if (watcher)
            watcher->setTypedInto([this] { return inserter->typedInto(); });
    }

    // One second of speech, from the press of the talk key to its release.
    void dictate()
    {
        controller.handle(Signal::keyDown);
        for (int chunk = 0; chunk < 9; ++chunk) {
            clock += std::chrono::milliseconds(100);
            controller.handle(ControllerEvent::AudioChunk {Bytes(3200, 0x40)});
        }
        clock += std::chrono::milliseconds(100);
        controller.handle(Signal::keyUp);
    }

    void reply(const std::string& text)
    {
        std::string started;
        for (const Json& message : server->messages()) {
            if (message["type"] == "start")
                started = message["id"].get<std::string>();
        }
        ServerMessage::Result result;
        result.id = started;
        result.text = text;
        controller.handle(ControllerEvent::Server {ServerMessage {result}});
    }

    bool showed(NoticeKind kind) const
    {
        const auto& states = indicator->states();
        return std::find(states.begin(), states.end(), IndicatorState::notice(kind)) != states.end();
    }

    // Long enough for every delayed restore to have run.
    static void settle()
    {
        waitUntil([] { return false; }, 1200);
    }

    SystemClipboard clipboard;
    CountingKeys keys;
    std::shared_ptr<TextInserter> inserter = std::make_shared<TextInserter>(clipboard, keys, Diagnostics::silent());
    std::shared_ptr<InMemoryAudio> audio = std::make_shared<InMemoryAudio>();
    std::shared_ptr<InMemoryServer> server = std::make_shared<InMemoryServer>();
    std::shared_ptr<InMemoryIndicator> indicator = std::make_shared<InMemoryIndicator>();
    std::shared_ptr<InMemoryMetrics> metrics = std::make_shared<InMemoryMetrics>();
    std::shared_ptr<InMemoryTransformer> transformer = std::make_shared<InMemoryTransformer>();
    InMemoryDefaults defaults;
    LearningAvailability availability {"learningAvailability", defaults};
    std::shared_ptr<LastTextReplacer> replacer;
    std::shared_ptr<CorrectionWatcher> watcher;
    // The transform applied to every dictation, when set.
    std::optional<std::string> autoApply {};
    TimePoint clock = fromUnixSeconds(1'700'000'000);
    int ids = 0;
    DictationController controller {DictationController::Collaborators {
        .audio = audio,
        .server = server,
        .inserter = inserter,
        .indicator = indicator,
        .frontmost = std::make_shared<FrontmostApp>(),
        .network = std::make_shared<InMemoryNetwork>(),
        .metrics = metrics,
        .now = [this] { return clock; },
        .newId = [this] { return "dictation-" + std::to_string(++ids); },
        .watcher
        = watcher ? std::static_pointer_cast<CorrectionWatchPort>(watcher) : std::make_shared<NoCorrectionWatch>(),
        .replacer = replacer,
        .transformer = transformer,
        .autoApply = [this] { return autoApply; },
    }};
};

TEST_F(Delivery, AnotherWindowOfTheSameProgramGetsNothingAndTheTextIsCopied)
{
    TargetField first(Toolkit::qt, {"--title", "first"});
    ASSERT_TRUE(first.frontmost());
    dictate();
    // The user moves to a second window of the same program before the result comes.
    TargetField second(Toolkit::qt, {"--title", "second"});
    ASSERT_TRUE(second.frontmost());
    ASSERT_EQ(FrontmostApp::application().appId, "org.zorvi.TypingTarget");

    reply("meant for the first window");
    EXPECT_TRUE(showed(NoticeKind::copiedAppChanged));
    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(first.text(), "");
    EXPECT_EQ(second.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "meant for the first window");

    // Staying in one window types there.
    dictate();
    reply("meant for the second window");
    EXPECT_TRUE(second.waitForText("meant for the second window")) << second.text();
    EXPECT_EQ(first.text(), "");
}

TEST_F(Delivery, ATextThatNeverLandsStaysOnTheClipboardWithTheNotice)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField field(Toolkit::gtk, {"--drop-pastes"});
    ASSERT_TRUE(field.frontmost());
    dictate();
    reply("words worth keeping");

    EXPECT_TRUE(showed(NoticeKind::copiedPressCmdV));
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "copied");
    settle();
    EXPECT_EQ(field.text(), "");
    EXPECT_EQ(OtherClient::readClipboard(), "words worth keeping");
}

// A second dictation made while the first one's paste waits to be fetched (a
// program that stopped answering) waits for that verdict before its own
// paste. The user moves to another window meanwhile: nothing is pasted there,
// the text is copied with the notice of the switch, and the first text's
// miss never takes the clipboard from the second.
TEST_F(Delivery, AWindowSwitchDuringTheWaitForAnEarlierPasteGetsNothing)
{
    std::vector<std::pair<std::string, bool>> missed;
    QObject::connect(inserter.get(), &TextInserter::pasteNotFetched, [&](const std::string& text, bool onClipboard) {
        missed.emplace_back(text, onClipboard);
        controller.handle(ControllerEvent::PasteNotFetched {text, onClipboard});
    });
    TargetField other(Toolkit::qt, {"--title", "moved to"});
    ASSERT_TRUE(other.frontmost());
    const auto otherWindow = ActiveWindow::current();
    ASSERT_TRUE(otherWindow);
    TargetField stopped(Toolkit::gtk, {"--off-bus"});
    ASSERT_TRUE(stopped.focusedAsItSays());
    ASSERT_TRUE(waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(stopped.pid()); }));
    const pid_t stoppedPid = static_cast<pid_t>(stopped.pid());
    ::kill(stoppedPid, SIGSTOP);
    const struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume {stoppedPid};

    dictate();
    reply("first words");
    ASSERT_TRUE(inserter->watchingFetch()) << "the first paste is still to be fetched";
    dictate();
    // The keyboard moves once the second paste waits for the first's verdict.
    QTimer::singleShot(200, [&] { ActiveWindow::activate(otherWindow->windowId); });
    reply("second words");

    EXPECT_EQ(keys.pastes(), 1) << "only the first dictation was pasted";
    EXPECT_TRUE(showed(NoticeKind::copiedAppChanged));
    ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
    EXPECT_EQ(missed, (std::vector<std::pair<std::string, bool>> {{"first words", false}}));
    EXPECT_EQ(OtherClient::awaitClipboard("second words"), "second words");
    EXPECT_EQ(indicator->states().back(), IndicatorState::notice(NoticeKind::copiedAppChanged))
        << "no notice claims the first text is on the clipboard";
    EXPECT_EQ(other.text(), "");
}

// A paste a stopped program never fetches, then a dictation into another
// window while that fetch is still awaited: the second lands, its paste puts
// the user's own copy back (not the first text, which took its place), and
// the first text's miss is told.
TEST_F(Delivery, AMissThenALandingElsewhereGivesTheUsersCopyBack)
{
    std::vector<std::pair<std::string, bool>> missed;
    QObject::connect(inserter.get(), &TextInserter::pasteNotFetched, [&](const std::string& text, bool onClipboard) {
        missed.emplace_back(text, onClipboard);
        controller.handle(ControllerEvent::PasteNotFetched {text, onClipboard});
    });
    const OtherClient::Copy users("the user's own copy");
    TargetField other(Toolkit::qt, {"--title", "lands"});
    ASSERT_TRUE(other.frontmost());
    const auto otherWindow = ActiveWindow::current();
    ASSERT_TRUE(otherWindow);
    TargetField stopped(Toolkit::gtk, {"--off-bus"});
    ASSERT_TRUE(stopped.focusedAsItSays());
    ASSERT_TRUE(waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(stopped.pid()); }));
    const StoppedProgram hung(stopped.pid());
    ASSERT_TRUE(hung.stopped());

    dictate();
    reply("first words");
    ASSERT_TRUE(inserter->watchingFetch()) << "the first paste is still to be fetched";
    ActiveWindow::activate(otherWindow->windowId);
    ASSERT_TRUE(waitUntil([&] { return FrontmostApp::application().pid == static_cast<pid_t>(other.pid()); }));
    dictate();
    reply("second words");

    EXPECT_TRUE(other.waitForText("second words")) << other.text();
    ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
    EXPECT_EQ(missed.front().first, "first words");
    settle();
    const std::string clipboardNow = OtherClient::readClipboard();
    // The user's copy comes back; where it does not, a notice says where the first text is.
    const bool told = clipboardNow == "first words" && showed(NoticeKind::copiedPressCmdV);
    EXPECT_TRUE(clipboardNow == "the user's own copy" || told) << clipboardNow;
}

// "Paste last transcript" asked while the dictation's own typing waits on a
// program that stopped as it began: it waits for that delivery, which lands
// the text once the program runs again, and types nothing more.
TEST_F(Delivery, APasteLastAskedDuringASlowDeliveryTypesTheTextOnce)
{
    TargetField field(Toolkit::gtk);
    ASSERT_TRUE(field.frontmost());
    dictate();
    StoppedProgram busy(field.pid());
    ASSERT_TRUE(busy.stopped());
    // Asked at the first turn of the event loop, inside the delivery: the
    // inserter waits for the stopped program there.
    QTimer::singleShot(0, [&] { controller.pasteLast(); });
    QTimer::singleShot(1500, [&] { busy.resume(); });
    reply("Current words.");

    EXPECT_TRUE(field.waitForText("Current words.")) << field.text();
    settle();
    EXPECT_EQ(field.text(), "Current words.");
    EXPECT_EQ(keys.pastes(), 1);
    EXPECT_EQ(controller.state(), DictationController::State::idle);
}

// Where the focus can be seen to take no text, nothing is pasted and the text
// waits on the clipboard with the notice: a page with the focus in no field,
// whose browser fetches every paste for it and keeps nothing.
TEST_F(Delivery, APageWithTheFocusInNoFieldGetsNothingAndTheTextIsCopied)
{
    const OtherClient::Copy users("the user's own copy");
    TargetField page(Toolkit::qt, {"--page"});
    ASSERT_TRUE(page.frontmost());
    dictate();
    reply("words for no field");

    EXPECT_TRUE(showed(NoticeKind::copiedPressCmdV));
    EXPECT_EQ(keys.pastes(), 0);
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "copied");
    settle();
    EXPECT_EQ(page.dropped(), std::vector<std::string> {});
    EXPECT_EQ(OtherClient::readClipboard(), "words for no field");
}

// Our own windows: the focused widget is known in this process. Each gets
// the window manager's focus as a user's click gives it.
class OwnWindowDelivery : public Delivery {
protected:
    using Delivery::Delivery;

    // `focus` has the keyboard in `window`, and the window manager names the
    // window the active one.
    static bool focusedInFront(QWidget& window, QWidget& focus)
    {
        window.show();
        window.activateWindow();
        focus.setFocus();
        return waitUntil([&] {
            if (!window.isActiveWindow())
                window.activateWindow();
            if (window.isActiveWindow() && !focus.hasFocus())
                focus.setFocus();
            return focus.hasFocus()
                && FrontmostApp::application().pid == static_cast<pid_t>(QCoreApplication::applicationPid());
        });
    }

    bool noticeShown() const
    {
        const auto& states = indicator->states();
        return std::any_of(
            states.begin(), states.end(), [](const IndicatorState& state) { return state.shownNotice() != nullptr; });
    }
};

// Our own field (Home's search field is one) takes the text as typed: spaced
// after what stands before its cursor, in place of its selection, with its
// own signal of typed text, and with no paste: the user's clipboard stays.
TEST_F(OwnWindowDelivery, OurFocusedFieldTakesTheTextTypedWithNoPasteAndTheClipboardUntouched)
{
    const OtherClient::Copy users("the user's own copy");
    QWidget window;
    auto* field = new app::NaturalTextField(&window);
    field->setText(QStringLiteral("Hello"));
    std::vector<std::string> typed;
    QObject::connect(field, &app::NaturalTextField::textTyped,
        [&typed](const QString& text) { typed.push_back(text.toStdString()); });
    ASSERT_TRUE(focusedInFront(window, *field));
    field->end(false);

    dictate();
    reply("world.");
    EXPECT_EQ(field->text().toStdString(), "Hello world.");
    EXPECT_EQ(typed, std::vector<std::string> {"Hello world."});
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_FALSE(noticeShown());
    ASSERT_EQ(metrics->records().size(), 1u);
    EXPECT_EQ(metrics->records().front().outcome, "inserted");

    // A selection after a space: replaced, with no second space.
    field->setSelection(6, 6);
    dictate();
    reply("there");
    EXPECT_EQ(field->text().toStdString(), "Hello there");
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_FALSE(noticeShown());

    EXPECT_EQ(keys.pastes(), 0);
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

// A text editor of ours takes it too, after a line break with no space, and
// the user's undo takes it out again as it would typed text.
TEST_F(OwnWindowDelivery, OurFocusedTextEditorTakesTheTextAndUndoesItAsTyping)
{
    const OtherClient::Copy users("the user's own copy");
    QWidget window;
    auto* editor = new QTextEdit(&window);
    editor->setPlainText(QStringLiteral("Dear Sam,\n"));
    editor->moveCursor(QTextCursor::End);
    ASSERT_TRUE(focusedInFront(window, *editor));

    dictate();
    reply("thank you.");
    EXPECT_EQ(editor->toPlainText().toStdString(), "Dear Sam,\nthank you.");
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(keys.pastes(), 0);
    editor->undo();
    EXPECT_EQ(editor->toPlainText().toStdString(), "Dear Sam,\n");
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

// With no field of ours to type into, nothing is typed or pasted: the text
// waits on the clipboard with the notice, and a password field gets nothing.
TEST_F(OwnWindowDelivery, OurWindowWithNoFieldToTypeIntoGetsNothing)
{
    struct Case {
        const char* what;
        std::function<QWidget*(QWidget&)> made;
        NoticeKind notice;
        // The text waits on the clipboard, or the user's copy stays there.
        bool copied;
    };
    const Case cases[] = {
        {"a read-only field",
            [](QWidget& window) {
                auto* field = new QLineEdit(QStringLiteral("kept"), &window);
                field->setReadOnly(true);
                return field;
            },
            NoticeKind::copiedPressCmdV, true},
        {"a read-only text editor",
            [](QWidget& window) {
                auto* editor = new QPlainTextEdit(QStringLiteral("kept"), &window);
                editor->setReadOnly(true);
                return editor;
            },
            NoticeKind::copiedPressCmdV, true},
        {"a button", [](QWidget& window) { return new QPushButton(QStringLiteral("kept"), &window); },
            NoticeKind::copiedPressCmdV, true},
        {"a password field",
            [](QWidget& window) {
                auto* field = new QLineEdit(QStringLiteral("kept"), &window);
                field->setEchoMode(QLineEdit::Password);
                return field;
            },
            NoticeKind::passwordField, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OtherClient::Copy users("the user's own copy");
        QWidget window;
        QWidget* focus = c.made(window);
        ASSERT_TRUE(focusedInFront(window, *focus));
        indicator->clear();
        dictate();
        reply("words for no field of ours");

        EXPECT_TRUE(showed(c.notice));
        EXPECT_EQ(keys.pastes(), 0);
        settle();
        if (auto* field = qobject_cast<QLineEdit*>(focus)) {
            EXPECT_EQ(field->text().toStdString(), "kept");
        }
        if (auto* editor = qobject_cast<QPlainTextEdit*>(focus)) {
            EXPECT_EQ(editor->toPlainText().toStdString(), "kept");
        }
        EXPECT_EQ(OtherClient::readClipboard(), c.copied ? "words for no field of ours" : "the user's own copy");
    }
}

// After a dictation into our own field, the result chips replace it there,
// in this process, as it was typed. Nothing of ours is searched over the
// accessibility bus: our windows answer it on this very thread, so every such
// call waits for itself until its time-out, the interface frozen meanwhile.
class OwnWindowChips : public OwnWindowDelivery {
protected:
    OwnWindowChips()
        : OwnWindowDelivery(Chips::replace)
    { }

    // A dictation that Polish rewrote on its way into the field.
    void dictatePolished(const std::string& spoken, const std::string& polished)
    {
        // Apart from the last automatic rewrite by more than its least gap.
        clock += std::chrono::seconds(30);
        autoApply = "polish";
        dictate();
        reply(spoken);
        autoApply.reset();
        ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {polished}));
    }

    void pressChip(const ResultChip& chip) { controller.handle(ControllerEvent::ApplyChip {chip}); }

    static std::uint64_t callsUnanswered() { return AccessibleCalls::unanswered(); }
};

TEST_F(OwnWindowChips, AChipReplacesTheDictationInOurFieldAsTypedAndLeavesTheClipboardAlone)
{
    const OtherClient::Copy users("the user's own copy");
    QWidget window;
    auto* field = new app::NaturalTextField(&window);
    field->setText(QStringLiteral("Find"));
    std::vector<std::string> typed;
    QObject::connect(field, &app::NaturalTextField::textTyped,
        [&typed](const QString& text) { typed.push_back(text.toStdString()); });
    ASSERT_TRUE(focusedInFront(window, *field));
    field->end(false);
    const std::uint64_t unanswered = callsUnanswered();

    dictatePolished("hello world", "Hello, world.");
    ASSERT_EQ(field->text().toStdString(), "Find Hello, world.");
    EXPECT_EQ(
        indicator->states().back(), IndicatorState::resultChips(ResultChip::transform("polish"), ChipPhase::ready()));

    pressChip(ResultChip::asSpoken());
    EXPECT_EQ(field->text().toStdString(), "Find hello world");
    EXPECT_FALSE(field->hasSelectedText());
    EXPECT_EQ(field->cursorPosition(), field->text().size());
    EXPECT_EQ(indicator->states().back(), IndicatorState::resultChips(ResultChip::asSpoken(), ChipPhase::switched()));

    // And back, once the service rewrote it again.
    pressChip(ResultChip::transform("polish"));
    ASSERT_TRUE(transformer->complete(transformer->requests().back().id, Transformed {"Hello, world."}));
    EXPECT_EQ(field->text().toStdString(), "Find Hello, world.");

    EXPECT_EQ(typed, (std::vector<std::string> {"Find Hello, world.", "Find hello world", "Find Hello, world."}));
    EXPECT_FALSE(noticeShown());
    EXPECT_EQ(keys.pastes(), 0);
    EXPECT_EQ(callsUnanswered(), unanswered) << "a call into our own process waited for itself";
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

// A text editor of ours takes the new version as one typed change: the
// user's undo brings back the text the chip replaced.
TEST_F(OwnWindowChips, OurTextEditorTakesTheNewVersionAndUndoesItAsTyping)
{
    QWidget window;
    auto* editor = new QTextEdit(&window);
    editor->setPlainText(QStringLiteral("Dear Sam,\n"));
    editor->moveCursor(QTextCursor::End);
    ASSERT_TRUE(focusedInFront(window, *editor));

    dictatePolished("thanks a lot", "Thanks a lot!");
    ASSERT_EQ(editor->toPlainText().toStdString(), "Dear Sam,\nThanks a lot!");
    pressChip(ResultChip::asSpoken());
    EXPECT_EQ(editor->toPlainText().toStdString(), "Dear Sam,\nthanks a lot");
    EXPECT_FALSE(editor->textCursor().hasSelection());
    EXPECT_FALSE(noticeShown());
    editor->undo();
    EXPECT_EQ(editor->toPlainText().toStdString(), "Dear Sam,\nThanks a lot!");
}

// Where the text no longer stands as it was typed, or its field lost the
// keyboard or takes no such text, the new version is copied with its notice:
// our fields keep what they hold, and still nothing of ours is searched.
TEST_F(OwnWindowChips, ANewVersionThatCannotReplaceTheTextInOurFieldIsCopied)
{
    struct Case {
        const char* what;
        std::function<void(QLineEdit& field, QLineEdit& other)> after;
        const char* kept;
    };
    const Case cases[] = {
        {"the user typed on after it", [](QLineEdit& field, QLineEdit&) { field.insert(QStringLiteral(" Bye.")); },
            "Hello, world. Bye."},
        {"the caret moved away from it", [](QLineEdit& field, QLineEdit&) { field.setCursorPosition(0); },
            "Hello, world."},
        {"the user selected it", [](QLineEdit& field, QLineEdit&) { field.selectAll(); }, "Hello, world."},
        {"another field of ours has the keyboard",
            [](QLineEdit&, QLineEdit& other) {
                other.setFocus();
                ASSERT_TRUE(waitUntil([&] { return other.hasFocus(); }));
            },
            "Hello, world."},
        {"the field became read-only", [](QLineEdit& field, QLineEdit&) { field.setReadOnly(true); }, "Hello, world."},
        {"the field refuses the new version",
            [](QLineEdit& field, QLineEdit&) {
                field.setValidator(
                    new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Z].*")), &field));
            },
            "Hello, world."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        auto* field = new QLineEdit(&window);
        auto* other = new QLineEdit(&window);
        ASSERT_TRUE(focusedInFront(window, *field));
        const std::uint64_t unanswered = callsUnanswered();
        dictatePolished("hello world", "Hello, world.");
        ASSERT_EQ(field->text().toStdString(), "Hello, world.");
        c.after(*field, *other);
        indicator->clear();

        pressChip(ResultChip::asSpoken());
        EXPECT_TRUE(showed(NoticeKind::newVersionCopied));
        EXPECT_EQ(field->text().toStdString(), c.kept);
        EXPECT_EQ(other->text().toStdString(), "");
        EXPECT_EQ(keys.pastes(), 0);
        EXPECT_EQ(callsUnanswered(), unanswered) << "a call into our own process waited for itself";
        EXPECT_EQ(OtherClient::readClipboard(), "hello world");
    }
}

// The correction watch after a dictation as spoken reads no field of ours:
// it would look for the field over the bus, from this thread.
TEST_F(OwnWindowChips, NoCorrectionWindowOpensOverOurField)
{
    QWidget window;
    auto* field = new QLineEdit(&window);
    ASSERT_TRUE(focusedInFront(window, *field));
    const std::uint64_t unanswered = callsUnanswered();

    dictate();
    reply("see you soon");
    ASSERT_EQ(field->text().toStdString(), "see you soon");
    // Past the watch's start and its first look, unless it searched sooner.
    const auto watched = CorrectionWatcher::beginDelay + 2 * CorrectionWatcher::tickInterval;
    waitUntil([&] { return watcher->isOpen() || callsUnanswered() != unanswered; }, static_cast<int>(watched.count()));
    EXPECT_FALSE(watcher->isOpen());
    EXPECT_EQ(callsUnanswered(), unanswered) << "a call into our own process waited for itself";
}

// A selection in our own field is read with the copy keys, which this process
// serves, and never through a search of ours over the bus.
TEST_F(OwnWindowDelivery, TheSelectionInOurFieldIsReadWithNoSearchOfOurs)
{
    const OtherClient::Copy users("the user's own copy");
    QWidget window;
    auto* field = new QLineEdit(QStringLiteral("Hello world"), &window);
    ASSERT_TRUE(focusedInFront(window, *field));
    field->setSelection(6, 5);
    SelectionReader reader(*inserter);
    const std::uint64_t unanswered = AccessibleCalls::unanswered();

    EXPECT_EQ(reader.read(), (SelectionRead {SelectedText {Selection {"world", false}}}));
    EXPECT_EQ(AccessibleCalls::unanswered(), unanswered) << "a call into our own process waited for itself";
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "the user's own copy");
}

} // namespace
} // namespace zorvi::test
