#include "Adapters/Typing/KeyPresser.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Desktop/KeyboardLayout.h"
#include "Platform/Accessibility/AccessibleCalls.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/AtSpi.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "TargetField.h"
#include "TerminalSession.h"

#include <QCoreApplication>
#include <QWidget>

#include <csignal>
#include <optional>
#include <utility>

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zorvi::test {
namespace {

using Program = TerminalSession::Program;

struct TerminalCase {
    Program program;
    KeyboardLayout::Choice layout;
    PasteChord chord;
    const char* name;
};

void PrintTo(const TerminalCase& terminalCase, std::ostream* out)
{
    *out << terminalCase.name;
}

class Terminal : public testing::Test {
protected:
    // Long enough for every delayed restore to have run.
    static void settle()
    {
        waitUntil([] { return false; }, 1200);
    }

    QTemporaryDir folder;
    QString file {folder.filePath(QStringLiteral("typed.txt"))};
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
};

class TerminalTyping : public Terminal, public testing::WithParamInterface<TerminalCase> { };

// What a user dictates into a shell: a sentence, Arabic, and two lines, each
// ended with Return; then two sentences in a row, which a screen that cannot
// be read (xterm) must not glue together either. Each counts as inserted,
// whether or not the screen could show it arrived.
TEST_P(TerminalTyping, TheFileGetsExactlyWhatWasDictatedAndTheUsersSelectionsStay)
{
    KeyboardLayout layout;
    ASSERT_TRUE(layout.use(GetParam().layout));
    const OtherClient::Copy copied("the user's own copy");
    const OtherClient::Copy selected("the user's own selection", QStringLiteral("primary"));
    TerminalSession terminal(GetParam().program, file);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
    KeyPresser presser(keys, &inserter);

    std::string expected;
    for (const std::string said : {"Hello there, terminal", "مرحبا بكم في الطرفية", "first line\nsecond line"}) {
        EXPECT_EQ(inserter.insert(said, InsertMode::paste), InsertOutcome::inserted) << said;
        expected += said;
        EXPECT_TRUE(terminal.waitForFile(expected)) << terminal.fileText();
        presser.pressReturn({});
        expected += "\n";
        EXPECT_TRUE(terminal.waitForFile(expected)) << terminal.fileText();
    }
    for (const std::string said : {"Recording of 3176 ms.", "Recording of 3177 ms."}) {
        EXPECT_EQ(inserter.insert(said, InsertMode::paste), InsertOutcome::inserted) << said;
        expected += (expected.back() == '\n' ? "" : " ") + said;
        EXPECT_TRUE(terminal.waitForFile(expected)) << terminal.fileText();
    }
    EXPECT_EQ(keys.chords(), std::vector<PasteChord>(5, GetParam().chord));
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
    EXPECT_EQ(OtherClient::awaitPrimary("the user's own selection"), "the user's own selection");
}

// A program that reads without echo (a password prompt, `read -s`) takes the
// text while the screen stays as it was: that is no sign that it did not
// arrive, so it counts as inserted, and the user's clipboard is theirs again.
TEST_F(Terminal, AScreenShowingNoEchoCountsAsInsertedAndTheClipboardStaysTheUsers)
{
    const OtherClient::Copy copied("the user's own copy");
    TerminalSession terminal(Program::lxterminal, file, false);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();

    EXPECT_EQ(inserter.insert("unseen words", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(terminal.waitForFile("unseen words")) << terminal.fileText();
    EXPECT_EQ(OtherClient::awaitClipboard("the user's own copy"), "the user's own copy");
}

const KeyboardLayout::Choice us {"us"};
const KeyboardLayout::Choice dvorak {"us", "dvorak"};

INSTANTIATE_TEST_SUITE_P(Terminals, TerminalTyping,
    testing::Values(TerminalCase {Program::lxterminal, us, PasteChord::controlShiftV, "lxterminal"},
        TerminalCase {Program::lxterminal, dvorak, PasteChord::controlShiftV, "lxterminal_dvorak"},
        TerminalCase {Program::xterm, us, PasteChord::shiftInsertPrimary, "xterm"},
        TerminalCase {Program::xterm, dvorak, PasteChord::shiftInsertPrimary, "xterm_dvorak"}),
    [](const testing::TestParamInfo<TerminalCase>& info) { return std::string(info.param.name); });

// xterm is not on the accessibility bus, so the search for its focused field
// looks through every application there. One of ours with a window (the
// indicator) answers the bus on the very thread that waits for the answer:
// asked, it never answers in time, and the wait for a busy application
// held every paste into xterm for seconds.
TEST_F(Terminal, AnXtermIsFoundOffTheBusWithoutAskingOurOwnWindows)
{
    QWidget ours;
    ours.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    ours.setAttribute(Qt::WA_ShowWithoutActivating);
    ours.resize(120, 40);
    TerminalSession terminal(Program::xterm, file);
    ours.show();
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
    // Ours is on the bus, and a call into it from here goes unanswered.
    ASSERT_TRUE(waitUntil([] {
        const std::uint64_t before = AccessibleCalls::unanswered();
        const AtSpi::Call call(std::chrono::milliseconds(50));
        AccessibleElement::focused(static_cast<pid_t>(QCoreApplication::applicationPid()));
        return AccessibleCalls::unanswered() != before;
    }));

    const std::uint64_t unansweredBefore = AccessibleCalls::unanswered();
    EXPECT_EQ(inserter.insert("ls -l", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(terminal.waitForFile("ls -l")) << terminal.fileText();
    EXPECT_EQ(AccessibleCalls::unanswered(), unansweredBefore) << "a call went to a window of ours";
}

// The text copied after a miss is where the keys that the notice names paste
// from: in xterm, Shift+Insert pastes the primary selection.
TEST_F(Terminal, TextCopiedForAnXtermIsPastedThereByTheKeysNamedForIt)
{
    TerminalSession terminal(Program::xterm, file);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
    EXPECT_EQ(inserter.insert("echo", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(terminal.waitForFile("echo")) << terminal.fileText();
    settle();

    inserter.copyToClipboard(" copied words");
    EXPECT_EQ(OtherClient::readClipboard(), " copied words");
    ASSERT_EQ(inserter.pasteKeys(), PasteChord::shiftInsertPrimary);
    // The user presses them.
    ASSERT_TRUE(keys.paste(PasteChord::shiftInsertPrimary));
    EXPECT_TRUE(terminal.waitForFile("echo copied words")) << terminal.fileText();
}

TEST_F(Terminal, AnUnknownOneGetsControlVAndTheTextStaysOnTheClipboard)
{
    const OtherClient::Copy copied("the user's own copy");
    TerminalSession terminal(Program::unknownTerminal, file);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();

    std::vector<std::pair<std::string, bool>> missed;
    QObject::connect(&inserter, &TextInserter::pasteNotFetched,
        [&](const std::string& text, bool onClipboard) { missed.emplace_back(text, onClipboard); });
    // Ctrl+V is a control character there: nothing asks for the clipboard.
    // Nothing of it can be read either, so the insertion does not wait for
    // that verdict: a watch does, and tells.
    EXPECT_EQ(inserter.insert("git status", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_EQ(keys.chords(), std::vector<PasteChord> {PasteChord::controlV});
    EXPECT_TRUE(inserter.watchingFetch());
    ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
    EXPECT_EQ(missed, (std::vector<std::pair<std::string, bool>> {{"git status", true}}));
    EXPECT_FALSE(inserter.watchingFetch());
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "git status");

    // The next one follows our own text with a blank there, but the text left
    // for the user is the text as said.
    EXPECT_EQ(inserter.insert("git log", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(waitUntil([&] { return missed.size() == 2; }));
    EXPECT_EQ(missed.back(), (std::pair<std::string, bool> {"git log", true}));
    settle();
    EXPECT_EQ(OtherClient::readClipboard(), "git log");
}

// A copy or a selection the user makes while a paste waits to be fetched is
// theirs: a paste never fetched leaves it as it is, and says that its own
// text is not on the clipboard. Through the clipboard (an unknown terminal's
// Ctrl+V) and through the primary selection (xterm stopped over its paste).
TEST_F(Terminal, ACopyOrSelectionMadeDuringTheWatchSurvivesAPasteNeverFetched)
{
    std::vector<std::pair<std::string, bool>> missed;
    QObject::connect(&inserter, &TextInserter::pasteNotFetched,
        [&](const std::string& text, bool onClipboard) { missed.emplace_back(text, onClipboard); });
    {
        const OtherClient::Copy before("the user's own copy");
        TerminalSession terminal(Program::unknownTerminal, file);
        ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
        EXPECT_EQ(inserter.insert("make check", InsertMode::paste), InsertOutcome::inserted);
        ASSERT_TRUE(inserter.watchingFetch());
        const OtherClient::Copy during(
            "copied during the watch", QStringLiteral("clipboard"), OtherClient::Copy::Made::newOwner);
        ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
        EXPECT_EQ(missed, (std::vector<std::pair<std::string, bool>> {{"make check", false}}));
        settle();
        EXPECT_EQ(OtherClient::readClipboard(), "copied during the watch");
        EXPECT_FALSE(inserter.clipboardHolds("make check"));
    }
    missed.clear();
    const OtherClient::Copy copied("the user's own copy");
    const OtherClient::Copy selected("the user's own selection", QStringLiteral("primary"));
    TerminalSession terminal(Program::xterm, file);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
    const auto pid = static_cast<pid_t>(terminal.processId());
    ::kill(pid, SIGSTOP);
    const struct Resume {
        pid_t pid;
        ~Resume() { ::kill(pid, SIGCONT); }
    } resume {pid};
    EXPECT_EQ(inserter.insert("make install", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(inserter.watchingFetch());
    const OtherClient::Copy newer(
        "selected during the watch", QStringLiteral("primary"), OtherClient::Copy::Made::newOwner);
    ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
    settle();
    EXPECT_EQ(OtherClient::readPrimary(), "selected during the watch");
    // The clipboard had not changed since the paste: the text waits there.
    EXPECT_EQ(missed, (std::vector<std::pair<std::string, bool>> {{"make install", true}}));
    EXPECT_EQ(OtherClient::readClipboard(), "make install");
    EXPECT_TRUE(inserter.clipboardHolds("make install"));
}

// An xterm stopped over its paste never fetches it, and pastes the primary
// selection once it runs again, as Shift+Insert does whenever the user
// presses it. Where the user selected nothing since, the dictation waits
// there too: the queued paste and the keys that the notice names paste the
// dictation, not the user's old selection. Where they selected something
// since, theirs stays, and the notice must not name keys that paste it.
TEST_F(Terminal, AnXtermThatNeverFetchedItsPasteGetsTheDictationFromItsPasteKeys)
{
    struct Told {
        std::string text;
        bool onClipboard;
        bool keysPasteOther;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> missed;
    QObject::connect(
        &inserter, &TextInserter::pasteNotFetched, [&](const std::string& text, bool onClipboard, bool keysPasteOther) {
            missed.push_back({text, onClipboard, keysPasteOther});
        });
    enum class Newer { none, selection };
    for (const Newer newer : {Newer::none, Newer::selection}) {
        SCOPED_TRACE(newer == Newer::none ? "no newer selection" : "a newer selection");
        missed.clear();
        const OtherClient::Copy selected("echo the user's old selection", QStringLiteral("primary"));
        const QString typed = folder.filePath(newer == Newer::none ? QStringLiteral("a.txt") : QStringLiteral("b.txt"));
        TerminalSession terminal(Program::xterm, typed);
        ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
        const auto pid = static_cast<pid_t>(terminal.processId());
        ::kill(pid, SIGSTOP);
        struct Resume {
            pid_t pid;
            bool stopped {true};
            void now()
            {
                if (std::exchange(stopped, false))
                    ::kill(pid, SIGCONT);
            }
            ~Resume() { now(); }
        } resume {pid};
        EXPECT_EQ(inserter.insert("echo dictated", InsertMode::paste), InsertOutcome::inserted);
        ASSERT_TRUE(inserter.watchingFetch());
        std::optional<OtherClient::Copy> during;
        if (newer == Newer::selection)
            during.emplace("echo selected since", QStringLiteral("primary"), OtherClient::Copy::Made::newOwner);
        ASSERT_TRUE(waitUntil([&] { return !missed.empty(); }));
        settle();
        EXPECT_EQ(missed, (std::vector<Told> {{"echo dictated", true, newer == Newer::selection}}));
        EXPECT_EQ(OtherClient::readClipboard(), "echo dictated");
        const std::string primary = newer == Newer::none ? "echo dictated" : "echo selected since";
        EXPECT_EQ(OtherClient::readPrimary(), primary);

        // The paste xterm queued while stopped runs now.
        resume.now();
        EXPECT_TRUE(terminal.waitForFile(primary)) << terminal.fileText();
        if (newer == Newer::none) {
            // The user presses the keys the notice named.
            ASSERT_TRUE(keys.paste(PasteChord::shiftInsertPrimary));
            EXPECT_TRUE(terminal.waitForFile(primary + primary)) << terminal.fileText();
        }
    }
}

// A target off the bus that fetches the text only after the insertion stopped
// waiting (xterm, stopped over the paste as a loaded machine may hold it up)
// still gets it; the watch gives the user's selection back once it came, and
// tells of no miss.
TEST_F(Terminal, AnXtermThatFetchesLateGetsTheTextAndTheUsersSelectionBack)
{
    const OtherClient::Copy selected("the user's own selection", QStringLiteral("primary"));
    TerminalSession terminal(Program::xterm, file);
    ASSERT_TRUE(terminal.ready()) << terminal.whatWasSeen();
    std::vector<std::string> missed;
    QObject::connect(
        &inserter, &TextInserter::pasteNotFetched, [&](const std::string& text, bool) { missed.push_back(text); });

    ::kill(static_cast<pid_t>(terminal.processId()), SIGSTOP);
    const InsertOutcome outcome = inserter.insert("late words", InsertMode::paste);
    const bool watching = inserter.watchingFetch();
    ::kill(static_cast<pid_t>(terminal.processId()), SIGCONT);
    EXPECT_EQ(outcome, InsertOutcome::inserted);
    EXPECT_TRUE(watching) << "the insertion returned before the fetch";
    EXPECT_TRUE(terminal.waitForFile("late words")) << terminal.fileText();
    EXPECT_TRUE(waitUntil([&] { return !inserter.watchingFetch(); }));
    EXPECT_EQ(OtherClient::awaitPrimary("the user's own selection"), "the user's own selection");
    EXPECT_EQ(missed, std::vector<std::string> {});
}

} // namespace
} // namespace zorvi::test
