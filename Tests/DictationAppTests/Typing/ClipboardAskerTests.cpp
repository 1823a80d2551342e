#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/TextInserter.h"
#include "AppTestSupport/EventLoop.h"
#include "CountingKeys.h"
#include "Platform/Clipboard/SystemClipboard.h"
#include "TargetField.h"

#include <QProcess>
#include <QStringList>
#include <gtest/gtest.h>

#include <optional>
#include <signal.h>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace zorvi::test {
namespace {

// The window of Targets/OwnerWatchingTarget.cpp: pastes on Ctrl+V with no
// field on the accessibility bus, and tells what it did.
class OwnerWatchingTarget {
public:
    explicit OwnerWatchingTarget(const QStringList& arguments)
    {
        QObject::connect(&m_process, &QProcess::readyReadStandardOutput, [this] {
            while (m_process.canReadLine()) {
                const std::string line = m_process.readLine().trimmed().toStdString();
                if (line == "focused")
                    m_focused = true;
                else if (line.rfind("pasted ", 0) == 0)
                    m_pasted.push_back(line.substr(7));
                else if (line == "dropped" || line == "ignored")
                    ++m_dropped;
            }
        });
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(QStringLiteral(ZORVI_OWNER_WATCHING_TARGET), arguments);
    }
    ~OwnerWatchingTarget()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    OwnerWatchingTarget(const OwnerWatchingTarget&) = delete;
    OwnerWatchingTarget& operator=(const OwnerWatchingTarget&) = delete;

    // It has the keyboard, and the window manager names its window active.
    bool frontmost()
    {
        return waitUntil([this] { return m_focused; })
            && waitUntil([this] { return FrontmostApp::application().pid == m_process.processId(); });
    }
    const std::vector<std::string>& pasted() const { return m_pasted; }
    // Paste keys it dropped or took as another command.
    int dropped() const { return m_dropped; }

private:
    QProcess m_process {};
    bool m_focused {false};
    std::vector<std::string> m_pasted {};
    int m_dropped {0};
};

// Another program reading the clipboard again and again, as a clipboard
// manager does; ended when the value goes, with the reader it started last
// (the group named by its PID), so that no read of it reaches a later test.
class ClipboardReader {
public:
    ClipboardReader()
    {
        m_process.setChildProcessModifier([] { setpgid(0, 0); });
        m_process.start(QStringLiteral("sh"),
            {QStringLiteral("-c"),
                QStringLiteral("while :; do xclip -o -selection clipboard >/dev/null 2>&1; sleep 0.05; done")});
        m_process.waitForStarted();
    }
    ~ClipboardReader()
    {
        if (const auto group = static_cast<pid_t>(m_process.processId()); group > 0)
            ::kill(-group, SIGKILL);
        m_process.waitForFinished(5000);
    }
    ClipboardReader(const ClipboardReader&) = delete;
    ClipboardReader& operator=(const ClipboardReader&) = delete;

private:
    QProcess m_process {};
};

struct AskerCase {
    const char* name;
    QStringList target;
    bool reader;
    // What the user had on the clipboard before; nothing for an empty one.
    std::optional<std::string> users;
    bool arrives;
};

void PrintTo(const AskerCase& askerCase, std::ostream* out)
{
    *out << askerCase.name;
}

class ClipboardAsker : public testing::TestWithParam<AskerCase> {
protected:
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
};

// A paste into a target that cannot be read counts as fetched only when the
// target itself asked: a reader beside it neither hides a miss (the text is
// told of and stays on the clipboard) nor keeps a landing from putting the
// user's clipboard back. A target that asks each new owner for its forms,
// and drops a paste key that comes before the answer, gets every text.
TEST_P(ClipboardAsker, TheTextArrivesOrIsToldOfAndStays)
{
    const AskerCase& given = GetParam();
    std::optional<OtherClient::Copy> users;
    if (given.users)
        users.emplace(*given.users);
    else
        clipboard.clear();
    OwnerWatchingTarget target(given.target);
    ASSERT_TRUE(target.frontmost());
    std::optional<ClipboardReader> reader;
    if (given.reader)
        reader.emplace();
    std::vector<std::string> told;
    QObject::connect(&inserter, &TextInserter::pasteNotFetched, [&](const std::string& text) { told.push_back(text); });

    std::vector<std::string> said;
    for (const std::string text : {"first words", "second words", "third words"}) {
        const InsertOutcome outcome = inserter.insert(text, InsertMode::paste);
        // Spaced after a text that arrived, not after one told of as lost.
        said.push_back(said.empty() || !given.arrives ? text : " " + text);
        if (given.arrives) {
            EXPECT_EQ(outcome, InsertOutcome::inserted) << text;
            EXPECT_TRUE(waitUntil([&] { return target.pasted().size() == said.size(); })) << text;
        } else {
            // Told at once, or by the watch of a fetch that never came.
            EXPECT_TRUE(outcome == InsertOutcome::failed || waitUntil([&] { return told.size() == said.size(); }))
                << text;
            EXPECT_TRUE(waitUntil([&] { return OtherClient::readClipboard() == said.back(); }))
                << "the text stays on the clipboard: " << text;
        }
        // Until every restore ran.
        waitUntil([] { return false; }, 1200);
    }
    if (given.arrives) {
        EXPECT_EQ(target.pasted(), said);
        EXPECT_EQ(target.dropped(), 0);
        EXPECT_TRUE(told.empty());
        EXPECT_EQ(OtherClient::readClipboard(), given.users.value_or(""));
    } else {
        EXPECT_TRUE(target.pasted().empty());
        EXPECT_EQ(target.dropped(), 3);
    }
}

// A target busy when the first new content came, asking for its forms only
// after the paste key it dropped, is still waited for at the next pastes:
// one slow answer does not strike it off.
TEST(ClipboardAskerLate, ATargetSlowToAskOnceGetsTheNextTexts)
{
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    const OtherClient::Copy users("the user's own copy");
    OwnerWatchingTarget target({QStringLiteral("--asks-forms"), QStringLiteral("--first-asks-late"),
        QString::number(4 * Clipboard::formsAskedLimit.count())});
    ASSERT_TRUE(target.frontmost());
    inserter.insert("first words", InsertMode::paste);
    ASSERT_TRUE(waitUntil([&] { return target.dropped() == 1; }));
    for (const std::string text : {"second words", "third words"}) {
        const std::size_t before = target.pasted().size();
        EXPECT_EQ(inserter.insert(text, InsertMode::paste), InsertOutcome::inserted) << text;
        ASSERT_TRUE(waitUntil([&] { return target.pasted().size() == before + 1; })) << text;
        EXPECT_NE(target.pasted().back().find(text), std::string::npos) << target.pasted().back();
    }
    EXPECT_EQ(target.dropped(), 1);
}

// A program that never asks for the forms, as a Qt, GTK or Tk field, is
// waited for at its first paste only: each later wait would cost its whole
// bound. Counted by the inserter's word for each wait.
TEST(ClipboardAskerWaits, ATargetThatNeverAsksIsWaitedForAtItsFirstPasteOnly)
{
    SystemClipboard clipboard;
    CountingKeys keys;
    int waits = 0;
    TextInserter inserter {
        clipboard, keys, Diagnostics([&waits](DiagnosticLevel, std::string_view line) {
            waits += line.find("for the target to ask for the clipboard's forms") != std::string_view::npos ? 1 : 0;
        })};
    const OtherClient::Copy users("the user's own copy");
    OwnerWatchingTarget target({});
    ASSERT_TRUE(target.frontmost());
    for (const std::string text : {"first words", "second words", "third words", "fourth words"}) {
        const std::size_t before = target.pasted().size();
        EXPECT_EQ(inserter.insert(text, InsertMode::paste), InsertOutcome::inserted) << text;
        ASSERT_TRUE(waitUntil([&] { return target.pasted().size() == before + 1; })) << text;
    }
    EXPECT_EQ(waits, 1);
}

// A target seen asking at each new owner, busy at a later one and asking
// well after the first moment, is waited for and gets every text.
TEST(ClipboardAskerLate, ATargetSeenAskingThatAsksLateLaterGetsEveryText)
{
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    const OtherClient::Copy users("the user's own copy");
    OwnerWatchingTarget target({QStringLiteral("--asks-forms"), QStringLiteral("--later-asks-late"),
        QString::number(4 * Clipboard::formsAskedLimit.count())});
    ASSERT_TRUE(target.frontmost());
    for (const std::string text : {"first words", "second words", "third words"}) {
        const std::size_t before = target.pasted().size();
        EXPECT_EQ(inserter.insert(text, InsertMode::paste), InsertOutcome::inserted) << text;
        ASSERT_TRUE(waitUntil([&] { return target.pasted().size() == before + 1; })) << text;
        EXPECT_NE(target.pasted().back().find(text), std::string::npos) << target.pasted().back();
    }
    EXPECT_EQ(target.dropped(), 0);
}

// A target that asks for one form after another, the last well after the
// restore's first moment, gets the dictation at each; the user's clipboard
// comes back once it stopped asking.
TEST(ClipboardRestore, WaitsUntilTheTargetStopsAsking)
{
    SystemClipboard clipboard;
    CountingKeys keys;
    TextInserter inserter {clipboard, keys, Diagnostics::silent()};
    const OtherClient::Copy users("the user's own copy");
    // Each 200 ms after the last: the sixth comes after `restoreDelay`.
    constexpr int fetchesAgain = 5;
    static_assert(fetchesAgain * 200 > TextInserter::restoreDelay.count());
    OwnerWatchingTarget target({QStringLiteral("--fetches-again"), QString::number(fetchesAgain)});
    ASSERT_TRUE(target.frontmost());
    EXPECT_EQ(inserter.insert("spread out words", InsertMode::paste), InsertOutcome::inserted);
    ASSERT_TRUE(waitUntil([&] { return target.pasted().size() == fetchesAgain + 1; }));
    EXPECT_EQ(target.pasted(), std::vector<std::string>(fetchesAgain + 1, "spread out words"));
    EXPECT_TRUE(waitUntil([] { return OtherClient::readClipboard() == "the user's own copy"; }));
}

INSTANTIATE_TEST_SUITE_P(Targets, ClipboardAsker,
    testing::Values(AskerCase {"AsksFormsFirst", {QStringLiteral("--asks-forms")}, false, "the user's own copy", true},
        AskerCase {
            "AsksFormsFirstWithTheClipboardEmptyBefore", {QStringLiteral("--asks-forms")}, false, std::nullopt, true},
        AskerCase {"AsksFormsFirstBesideAReader", {QStringLiteral("--asks-forms")}, true, "the user's own copy", true},
        AskerCase {"PastesBesideAReader", {}, true, "the user's own copy", true},
        AskerCase {"NeverPastesBesideAReader", {QStringLiteral("--never-pastes")}, true, "the user's own copy", false}),
    [](const testing::TestParamInfo<AskerCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace zorvi::test
