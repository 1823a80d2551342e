#include "AppTestSupport/EventLoop.h"
#include "PortalDialog.h"
#include "SeatKeyboard.h"
#include "Typing/StoppedProgram.h"
#include "Typing/TargetField.h"
#include "Wayland/ClientLayout.h"
#include "Wayland/TerminalTarget.h"

#include "Adapters/Typing/FrontmostApp.h"
#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TextInserter.h"
#include "Adapters/Typing/TypingSession.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Accessibility/AccessibleElement.h"
#include "Platform/Accessibility/BusApplication.h"
#include "Platform/Clipboard/Clipboard.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <linux/input-event-codes.h>
#include <signal.h>

namespace zorvi::test {
namespace {

// The user's copy is another application's. On a desktop with XWayland an X
// application's (xclip): mutter hands it to Wayland clients and to us alike,
// and it needs no window of its own, which mutter may refuse the focus.
// Without X a remote desktop session's of its own, as a clipboard manager's
// (Mutter/Targets/SessionClipboard): a Wayland client (wl-clipboard) holds
// and reads it only while mutter gives it the focus, which it refused here
// now and then. Their calls keep our event loop running, since we may be the
// clipboard's owner.
bool withX()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY");
}

class UsersCopy {
public:
    explicit UsersCopy(const std::string& text)
    {
        if (withX()) {
            m_x.emplace(text);
            return;
        }
        m_session.start(QStringLiteral(ZORVI_MUTTER_CLIPBOARD), {QStringLiteral("copy"), QString::fromStdString(text)});
        waitUntil([&] { return m_session.state() != QProcess::Running || m_session.canReadLine(); }, 10000);
    }
    ~UsersCopy()
    {
        if (m_session.state() != QProcess::NotRunning) {
            m_session.kill();
            m_session.waitForFinished(3000);
        }
    }

private:
    std::optional<OtherClient::Copy> m_x;
    QProcess m_session;
};

std::string clipboard()
{
    if (withX())
        return OtherClient::readClipboard();
    QProcess read;
    read.start(QStringLiteral(ZORVI_MUTTER_CLIPBOARD), {QStringLiteral("read")});
    if (!waitUntil([&] { return read.state() == QProcess::NotRunning; }, 20000)) {
        read.kill();
        read.waitForFinished(1000);
        return "<no answer>";
    }
    return read.exitCode() == 0 ? read.readAllStandardOutput().toStdString() : "<empty>";
}

// Arabic, Cyrillic, CJK and an emoji: none of it on the keyboard (under us
// and fr; under ara, where Ctrl+V has no V, the paste is Shift+Insert).
const std::string dictation = "Zorvi مرحبا Привет 你好 👋";

struct Target {
    TargetField::Toolkit toolkit;
    // An X client under XWayland rather than a native Wayland one.
    bool x11;
};

std::unique_ptr<TargetField> field(const Target& target, const QStringList& arguments = {})
{
    // Ours is offscreen; the target's own platform is the test's choice.
    const QByteArray qt = qgetenv("QT_QPA_PLATFORM");
    const QByteArray gdk = qgetenv("GDK_BACKEND");
    qputenv("QT_QPA_PLATFORM", target.x11 ? "xcb" : "wayland");
    qputenv("GDK_BACKEND", target.x11 ? "x11" : "wayland");
    auto made = std::make_unique<TargetField>(target.toolkit, arguments);
    qputenv("QT_QPA_PLATFORM", qt);
    qputenv("GDK_BACKEND", gdk);
    return made;
}

// One typing session for the whole run, as the application keeps one: GNOME
// asks the user at every start whether we may type ("Remote desktop"), and
// the test allows it as the user would, through the accessibility bus.
class MutterTyping : public testing::TestWithParam<Target> {
protected:
    static void SetUpTestSuite()
    {
        seat = new SeatKeyboard();
        // The layout with-mutter.sh gave the desktop, as mutter hands it to clients once the seat has a keyboard.
        layout = qEnvironmentVariable("ZORVI_MUTTER_LAYOUT", QStringLiteral("us")).toStdString();
        layoutShown = ClientLayout::shows(layout);
        session = new TypingSession(std::make_shared<InjectedKeys>(), Diagnostics::standardError());
        allowTyping();
    }

    // GNOME's window answered as often as it comes back. GNOME 43's back end
    // ends now and then as a session starts (a GLib-CRITICAL, then mutter's
    // "D-Bus client with active sessions vanished"), and with it the session:
    // started again, it asks again as the application's next dictation does.
    static void allowTyping()
    {
        for (int attempt = 0; attempt < 3 && !session->keys()->available(); ++attempt) {
            if (attempt > 0 && !(PortalDialog::ensureBackEnd() && waitUntil(askingAgain, 60000)))
                continue;
            asked = PortalDialog::allowRemoteInteraction(attempt > 0 ? PortalDialog::restartedShowMs : 30000);
            if (!asked)
                dialogTree = PortalDialog::describe();
            waitUntil([] { return session->keys()->available(); }, 30000);
        }
    }

    // A request for typing is out: asked now, or by the session itself as it
    // retries one that failed (it asks nothing more meanwhile).
    static bool askingAgain()
    {
        return session->renew()
            || (!session->keys()->available() && !session->renewable() && session->grant() != TypingGrant::gnomeSilent);
    }

    static void TearDownTestSuite()
    {
        delete session;
        session = nullptr;
        delete seat;
        seat = nullptr;
    }

    void SetUp() override
    {
        if (!session->keys()->available())
            allowTyping();
        ASSERT_TRUE(seat->ready()) << "mutter gave the seat no keyboard: " << seat->problem().toStdString();
        ASSERT_TRUE(layoutShown) << "mutter hands clients another layout than " << layout;
        ASSERT_EQ(session->keysName(), "portal remote desktop");
        ASSERT_EQ(session->clipboardName(), "mutter remote desktop");
        ASSERT_TRUE(asked) << "the portal's dialog could not be answered:\n" << dialogTree;
        ASSERT_TRUE(session->keys()->available()) << "Share pressed, but the portal gave no keyboard";
    }

    static inline SeatKeyboard* seat {nullptr};
    static inline TypingSession* session {nullptr};
    static inline bool asked {false};
    static inline std::string layout {};
    static inline bool layoutShown {false};
    static inline std::string dialogTree {};
};

TEST_P(MutterTyping, PastesIntoTheFieldAndGivesTheUsersClipboardBack)
{
    const std::int64_t changesBefore = session->clipboard().changeCount();
    const UsersCopy users("the user's own");
    ASSERT_TRUE(waitUntil([] { return clipboard() == "the user's own"; }))
        << "the user's copy did not reach the clipboard: " << clipboard();
    // Our session hears of the user's copy through a signal of mutter's, late
    // on a loaded machine: heard after the paste, it would count as a copy the
    // user made meanwhile, and the user's content would rightly not come back.
    ASSERT_TRUE(waitUntil([&] { return session->clipboard().changeCount() > changesBefore; }))
        << "our session never heard of the user's copy";
    const auto target = field(GetParam());
    ASSERT_TRUE(target->focusedAsItSays());
    TextInserter inserter(session->clipboard(), *session->keys());

    EXPECT_TRUE(inserter.pasteExactly(dictation, std::nullopt)) << "the paste was not seen to land";
    EXPECT_TRUE(target->waitForText(dictation)) << "the field holds: " << target->text();
    // Each read is a session of its own, which a loaded mutter takes seconds to set up.
    EXPECT_TRUE(waitUntil([] { return clipboard() == "the user's own"; })) << "the clipboard holds: " << clipboard();
}

// GNOME's portal back end ends while we type (it crashed, or was restarted):
// mutter ends our session with it, and GNOME's portal says nothing of it.
// We notice, the next dictation asks again (GNOME 43 shows its window again)
// and, once the window is answered, the text lands.
class MutterTypingAfterTheBackEnd : public MutterTyping { };

TEST_F(MutterTypingAfterTheBackEnd, AsksAgainAndTypesOnceGnomesWindowIsAnswered)
{
    ASSERT_TRUE(PortalDialog::endBackEnd()) << "GNOME's portal back end could not be ended";
    EXPECT_TRUE(waitUntil([] { return !session->keys()->available(); }, 30000))
        << "the end of the session went unnoticed";
    // On a user's desktop the portal starts it again as it is next called.
    // GNOME 43's back end may end once more as the new session starts (a
    // crash of its own): that too is noticed and asked again, as the next
    // dictation would, so it costs a retry.
    bool renewed = false;
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !session->keys()->available(); ++attempt) {
        if (!PortalDialog::ensureBackEnd() || !waitUntil(askingAgain, 60000))
            continue;
        renewed = true;
        if (PortalDialog::allowRemoteInteraction(PortalDialog::restartedShowMs))
            answered = true;
        else
            dialogTree = PortalDialog::describe();
        waitUntil([] { return session->keys()->available(); }, 30000);
    }
    ASSERT_TRUE(renewed) << "the back end did not start again, or the desktop was not asked again";
    ASSERT_TRUE(answered) << "the portal's dialog did not come back:\n" << dialogTree;
    ASSERT_TRUE(session->keys()->available()) << "Share pressed again, but the portal gave no keyboard";

    // A native Qt field, or where mutter runs X an X one (as the X run's other field).
    const auto target
        = field(withX() ? Target {TargetField::Toolkit::gtk, true} : Target {TargetField::Toolkit::qt, false});
    ASSERT_TRUE(target->focusedAsItSays());
    TextInserter inserter(session->clipboard(), *session->keys());
    EXPECT_TRUE(inserter.pasteExactly(dictation, std::nullopt)) << "the paste was not seen to land";
    EXPECT_TRUE(target->waitForText(dictation)) << "the field holds: " << target->text();
}

// GNOME's portal hangs (a stopped process) as we ask again after its back
// end ended. Asking stops nothing: a timer set before the renewal fires while
// its request is still out, and a second renewal asks nothing meanwhile. The
// request that goes unanswered is given up and, once the portal answers
// again, asked again by itself, with no further call: GNOME's window comes.
TEST_F(MutterTypingAfterTheBackEnd, AHungPortalStopsNothingAndItsRequestIsAskedAgainByItself)
{
    ASSERT_TRUE(PortalDialog::endBackEnd()) << "GNOME's portal back end could not be ended";
    ASSERT_TRUE(waitUntil([] { return !session->keys()->available(); }, 30000))
        << "the end of the session went unnoticed";
    ASSERT_TRUE(PortalDialog::ensureBackEnd());
    std::optional<TypingGrant> whileAsking;
    {
        const PortalDialog::StuckPortal hung;
        ASSERT_TRUE(hung.stuck());
        QTimer::singleShot(0, [&] { whileAsking = session->grant(); });
        ASSERT_TRUE(session->renew()) << "the desktop was not asked again";
        EXPECT_FALSE(session->renew()) << "a second request went out while the first waits";
        ASSERT_TRUE(waitUntil([&] { return whileAsking.has_value(); }, 30000));
        EXPECT_EQ(*whileAsking, TypingGrant::gnomeWindowAgain) << "the timer fired only once the request was over";
        // Unanswered, the request is given up: GNOME's window is no longer named.
        EXPECT_TRUE(waitUntil([] { return session->grant() == TypingGrant::gnomeSilent; }, 120000));
        EXPECT_FALSE(session->renewable()) << "no retry waits";
    }
    bool answered = false;
    for (int attempt = 0; attempt < 3 && !session->keys()->available(); ++attempt) {
        // GNOME 43's back end may end once more as the new session starts: started again, it is asked again.
        if (attempt > 0 && !(PortalDialog::ensureBackEnd() && waitUntil(askingAgain, 60000)))
            continue;
        if (PortalDialog::allowRemoteInteraction(PortalDialog::restartedShowMs))
            answered = true;
        else
            dialogTree = PortalDialog::describe();
        waitUntil([] { return session->keys()->available(); }, 30000);
    }
    ASSERT_TRUE(answered) << "GNOME's window did not come back by itself:\n" << dialogTree;
    ASSERT_TRUE(session->keys()->available()) << "Share pressed again, but the portal gave no keyboard";
    EXPECT_EQ(session->grant(), TypingGrant::gnomeWindowAgain);
}

// A terminal in a native window, which mutter names to no client: the
// accessibility bus tells the application whose window is active (Konsole,
// by its name there), or the screen says there that it is a terminal (a
// program no table knows). Either way it gets the terminal's paste keys,
// never Ctrl+V, which would reach the shell as a control character.
class MutterTerminal : public MutterTyping { };

TEST_F(MutterTerminal, TakesTheDictationThroughItsOwnPasteKeys)
{
    const struct {
        const char* name;
        QStringList arguments;
    } screens[] = {
        {"konsole", {"--role", "plain", "--name", "konsole"}},
        {"unknown program", {"--role", "terminal", "--name", "zorvi-unknown-screen"}},
    };
    for (const auto& [name, arguments] : screens) {
        SCOPED_TRACE(name);
        TerminalTarget screen(arguments);
        ASSERT_TRUE(screen.focused());
        // Its window is marked active on the bus as it gets the keyboard.
        const auto pid = static_cast<pid_t>(screen.pid());
        ASSERT_TRUE(waitUntil([pid] { return AccessibleElement::focused(pid).has_value(); }))
            << "the screen's focus never showed on the accessibility bus";
        TextInserter inserter(session->clipboard(), *session->keys());

        EXPECT_EQ(inserter.insert("Recording of 3176 ms.", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(screen.waitForText("Recording of 3176 ms.")) << screen.text();
        EXPECT_EQ(inserter.insert("Recording of 3177 ms.", InsertMode::paste), InsertOutcome::inserted);
        EXPECT_TRUE(screen.waitForText("Recording of 3176 ms. Recording of 3177 ms.")) << screen.text();
        EXPECT_EQ(screen.text().find('\x16'), std::string::npos) << "Ctrl+V reached the shell";
    }
}

// What a dictation is sent with and styled by: the application and the
// window in front, as the accessibility bus names them.
TEST_F(MutterTerminal, NamesTheApplicationAndWindowInFront)
{
    expectFrontmostFollowsTheWindowInFront(QStringLiteral("--name"));
}

// A native window whose program is off the accessibility bus (as foot's and
// kitty's are, here a GTK field with its bridge off) is named by nobody, and
// every program on the bus answers that no window of theirs is active: that
// is an answer. A switch from a named window to it, or back, is a switch;
// two looks at it alone cannot be told apart.
TEST_F(MutterTerminal, ASwitchBetweenANamedWindowAndOneOffTheBusIsASwitch)
{
    FrontmostApp frontmost;
    const auto named = [&frontmost](AppContext& seen, const std::string& title) {
        return waitUntil([&] {
            seen = frontmost.current();
            return !seen.appId.empty() && seen.windowTitle == title;
        });
    };
    TerminalTarget first({QStringLiteral("--name"), QStringLiteral("zorvi-test-screen"), QStringLiteral("--title"),
        QStringLiteral("First screen")});
    ASSERT_TRUE(first.focused());
    AppContext atFirst;
    ASSERT_TRUE(named(atFirst, "First screen")) << "the desktop never named the screen's application";

    const auto offBus = field({TargetField::Toolkit::gtk, false}, {QStringLiteral("--off-bus")});
    ASSERT_TRUE(offBus->focusedAsItSays());
    AppContext atOffBus;
    ASSERT_TRUE(waitUntil([&] {
        atOffBus = frontmost.current();
        return atOffBus.appId.empty();
    })) << "still named in front: "
        << atOffBus.appId;
    EXPECT_EQ(atOffBus.look, AppContext::Look::answered);
    EXPECT_FALSE(frontmost.stillShows(atFirst));
    EXPECT_TRUE(frontmost.stillShows(atOffBus));

    TerminalTarget second({QStringLiteral("--name"), QStringLiteral("zorvi-test-screen"), QStringLiteral("--title"),
        QStringLiteral("Second screen")});
    ASSERT_TRUE(second.focused());
    AppContext atSecond;
    ASSERT_TRUE(named(atSecond, "Second screen")) << "the desktop never named the second screen's application";
    EXPECT_FALSE(frontmost.stillShows(atOffBus));
    EXPECT_TRUE(frontmost.stillShows(atSecond));
}

// A program paused while the text comes (a busy one) answers no call on the
// accessibility bus, so nothing names it in front. No key goes out: Ctrl+V
// is a control character in a terminal, and with no target known any
// clipboard reader's fetch would pass for the paste. The text is left to be
// copied with the notice.
TEST_F(MutterTerminal, PressesNoKeyWhileNoApplicationIsNamedInFront)
{
    TerminalTarget screen(
        {QStringLiteral("--role"), QStringLiteral("plain"), QStringLiteral("--name"), QStringLiteral("konsole")});
    ASSERT_TRUE(screen.focused());
    const auto pid = static_cast<pid_t>(screen.pid());
    ASSERT_TRUE(waitUntil([pid] { return AccessibleElement::focused(pid).has_value(); }))
        << "the screen's focus never showed on the accessibility bus";
    // The dictation begins there.
    ASSERT_TRUE(waitUntil([] { return !FrontmostApp().current().appId.empty(); }));
    TextInserter inserter(session->clipboard(), *session->keys());

    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The looks of one turn of our event loop share one answer: the next is paused.
    QCoreApplication::processEvents();
    const InsertOutcome whilePaused = inserter.insert("Recording of 3178 ms.", InsertMode::paste);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(whilePaused, InsertOutcome::failed);
    EXPECT_FALSE(inserter.watchingFetch()) << "a fetch is awaited for a paste never made";
    // Nobody named the program: the notice names no keys, not an earlier program's.
    EXPECT_FALSE(inserter.targetNamed());

    // Going again, it takes the keys that came meanwhile before the next
    // dictation's: only that one's text may show.
    EXPECT_EQ(inserter.insert("Recording of 3179 ms.", InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(inserter.targetNamed());
    EXPECT_TRUE(screen.waitForText("Recording of 3179 ms.")) << screen.text();
    EXPECT_EQ(screen.text().find('\x16'), std::string::npos) << "Ctrl+V reached the shell";
}

// A program stopped as the dictation begins (a busy one) answers no call on
// the accessibility bus, so nothing names it in front then; but every
// program that answered told that no window of theirs was active. The user
// moves to one of them with mutter's own Alt+Tab: that is a switch, and
// nothing is typed there.
TEST_F(MutterTerminal, ASwitchFromAProgramTooBusyToAnswerAtTheStartIsASwitch)
{
    FrontmostApp frontmost;
    const auto other = field({TargetField::Toolkit::gtk, false});
    ASSERT_TRUE(other->focusedAsItSays());
    std::string otherApp;
    ASSERT_TRUE(waitUntil([&] {
        otherApp = frontmost.current().appId;
        return !otherApp.empty();
    })) << "the desktop never named the field's application";
    TerminalTarget screen(
        {QStringLiteral("--role"), QStringLiteral("plain"), QStringLiteral("--name"), QStringLiteral("konsole")});
    ASSERT_TRUE(screen.focused());
    ASSERT_TRUE(waitUntil([&] {
        const std::string now = frontmost.current().appId;
        return !now.empty() && now != otherApp;
    })) << "the desktop never named the screen's application";

    const auto pid = static_cast<pid_t>(screen.pid());
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    // The looks of one turn of our event loop share one answer: the next is paused.
    QCoreApplication::processEvents();
    const AppContext atStart = frontmost.current();
    EXPECT_EQ(atStart.look, AppContext::Look::untold);
    ASSERT_TRUE(seat->press({KEY_LEFTALT, KEY_TAB})) << seat->problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return frontmost.currentAppId() == otherApp; }))
        << "Alt+Tab did not bring the field's window to the front";
    TextInserter inserter(session->clipboard(), *session->keys());
    const InsertOutcome afterTheSwitch = inserter.insert("Recording of 3180 ms.", InsertMode::paste);
    ASSERT_EQ(::kill(pid, SIGCONT), 0);
    EXPECT_EQ(afterTheSwitch, InsertOutcome::windowChanged);
    EXPECT_FALSE(other->waitForText("Recording of 3180 ms.", 3000)) << "typed into the window moved to";
    EXPECT_EQ(screen.text().find('\x16'), std::string::npos) << "Ctrl+V reached the shell";
}

// The calls made to one program on the accessibility bus, as the bus's own
// monitor sees them pass (dbus-monitor), whoever made them.
class CallsOnTheBus {
public:
    explicit CallsOnTheBus(const std::string& busName)
        : m_destination(" -> destination=" + busName + " ")
    {
        const QDBusMessage reply
            = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        m_address = reply.arguments().constFirst().toString();
        QObject::connect(&m_monitor, &QProcess::readyReadStandardOutput, [this] {
            while (m_monitor.canReadLine()) {
                const std::string line = m_monitor.readLine().toStdString();
                m_listening = true;
                if (line.rfind("method call ", 0) == 0 && line.find(m_destination) != std::string::npos)
                    m_seen.push_back(line);
                m_sentinelSeen = m_sentinelSeen || line.find(sentinel) != std::string::npos;
            }
        });
        m_monitor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_monitor.start(QStringLiteral("dbus-monitor"),
            {QStringLiteral("--address"), m_address,
                QStringLiteral("type='method_call',destination='%1'").arg(QString::fromStdString(busName)),
                QStringLiteral("type='method_call',member='GetNameOwner',arg0='%1'").arg(QLatin1String(sentinel))});
    }
    ~CallsOnTheBus()
    {
        m_monitor.kill();
        m_monitor.waitForFinished(3000);
    }
    CallsOnTheBus(const CallsOnTheBus&) = delete;
    CallsOnTheBus& operator=(const CallsOnTheBus&) = delete;

    // The monitor said its first line: it sees every call from then on.
    bool listening()
    {
        return waitUntil([this] { return m_listening || m_monitor.state() == QProcess::NotRunning; }) && m_listening;
    }
    // The calls up to now: a call of our own goes through after all sent
    // before it, and is awaited.
    int calls()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(m_address, QStringLiteral("zorvi-test-sentinel"));
        bus.call(QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                     QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("org.freedesktop.DBus"),
                     QStringLiteral("GetNameOwner"))
            << QString::fromLatin1(sentinel));
        QDBusConnection::disconnectFromBus(QStringLiteral("zorvi-test-sentinel"));
        return waitUntil([this] { return m_sentinelSeen; }) ? static_cast<int>(m_seen.size()) : -1;
    }
    // Each call as the monitor told it.
    std::string told() const
    {
        std::string all;
        for (const std::string& line : m_seen)
            all += line;
        return all;
    }

private:
    static constexpr const char* sentinel = "zorvi.test.sentinel";
    std::string m_destination;
    QString m_address {};
    QProcess m_monitor {};
    bool m_listening {false};
    bool m_sentinelSeen {false};
    std::vector<std::string> m_seen {};
};

// The name of the program's application on the accessibility bus, once it
// joined; empty if it never does.
std::string busNameOf(qint64 pid)
{
    std::string name;
    waitUntil([&] {
        for (const BusApplication& app : BusApplication::listed()) {
            if (app.pid == pid)
                name = app.address.busName;
        }
        return !name.empty();
    });
    return name;
}

// A program stopped on the bus (a hung one) beside the one in front costs a
// dictation one call's time-out, though each look at the application in
// front asks every program: asked as the dictation begins, it is not asked
// again before the next one begins.
TEST_F(MutterTerminal, AsksAStoppedProgramOnTheBusOnceADictation)
{
    TerminalTarget hung({QStringLiteral("--role"), QStringLiteral("plain"), QStringLiteral("--name"),
        QStringLiteral("zorvi-hung-screen")});
    ASSERT_TRUE(hung.focused());
    const auto hungPid = static_cast<pid_t>(hung.pid());
    const std::string hungName = busNameOf(hungPid);
    ASSERT_FALSE(hungName.empty()) << "the program never joined the accessibility bus";
    TerminalTarget screen(
        {QStringLiteral("--role"), QStringLiteral("plain"), QStringLiteral("--name"), QStringLiteral("konsole")});
    ASSERT_TRUE(screen.focused());
    const auto pid = static_cast<pid_t>(screen.pid());
    ASSERT_TRUE(waitUntil([pid] { return AccessibleElement::focused(pid).has_value(); }))
        << "the screen's focus never showed on the accessibility bus";
    TextInserter inserter(session->clipboard(), *session->keys());
    CallsOnTheBus calls(hungName);
    ASSERT_TRUE(calls.listening()) << "dbus-monitor did not start";
    const StoppedProgram stopped(hungPid);
    ASSERT_TRUE(stopped.stopped());

    for (const std::string text : {"Recording of 3180 ms.", "Recording of 3181 ms."}) {
        SCOPED_TRACE(text);
        const int before = calls.calls();
        // The dictation begins; its text comes on a later turn of the event loop.
        EXPECT_FALSE(FrontmostApp().current().appId.empty());
        QCoreApplication::processEvents();
        EXPECT_EQ(inserter.insert(text, InsertMode::paste), InsertOutcome::inserted);
        EXPECT_EQ(calls.calls() - before, 1) << calls.told();
    }
    EXPECT_TRUE(screen.waitForText("Recording of 3180 ms. Recording of 3181 ms.")) << screen.text();
}

// A target busy for a moment is waited for, though the search for its field
// asks every application, while a program stopped beside it is still asked
// once a dictation. The target is busy just after the look at the
// application in front named it (a long task begun then), or too busy to
// answer that look as the dictation began. Its field is read either way, so
// the dictation is spaced after what the field holds.
TEST_F(MutterTerminal, ReadsTheFieldOfATargetBusyForAMomentBesideAStoppedProgram)
{
    const struct {
        const char* name;
        // The dictation begins, and the target is busy for a moment.
        std::function<bool(TargetField&)> begins;
        // The inserter's looks again for a target nobody named as the
        // dictation began ask every program again.
        bool stoppedAskedOnce;
    } moments[] = {
        {"after the look",
            [](TargetField& target) {
                return !FrontmostApp().current().appId.empty() && target.busyAfterWindowStates(600);
            },
            true},
        {"as the dictation begins",
            [](TargetField& target) {
                StoppedProgram stopped(target.pid());
                const bool untold = FrontmostApp().current().appId.empty();
                settle(100);
                return stopped.stopped() && untold;
            },
            false},
    };
    TerminalTarget hung({QStringLiteral("--role"), QStringLiteral("plain"), QStringLiteral("--name"),
        QStringLiteral("zorvi-hung-screen")});
    ASSERT_TRUE(hung.focused());
    const std::string hungName = busNameOf(hung.pid());
    ASSERT_FALSE(hungName.empty()) << "the program never joined the accessibility bus";
    CallsOnTheBus calls(hungName);
    ASSERT_TRUE(calls.listening()) << "dbus-monitor did not start";
    const StoppedProgram stopped(hung.pid());
    ASSERT_TRUE(stopped.stopped());

    for (const auto& [name, begins, stoppedAskedOnce] : moments) {
        SCOPED_TRACE(name);
        const auto target
            = field({TargetField::Toolkit::gtk, false}, {QStringLiteral("--text"), QStringLiteral("Hello.")});
        ASSERT_TRUE(target->focusedAsItSays());
        ASSERT_TRUE(waitUntil([] { return !FrontmostApp().current().appId.empty(); }))
            << "the desktop never named the field's application";
        TextInserter inserter(session->clipboard(), *session->keys());
        // The looks of one turn of our event loop share one answer.
        QCoreApplication::processEvents();
        const int before = calls.calls();
        ASSERT_TRUE(begins(*target));
        // The text comes on a later turn of the event loop.
        QCoreApplication::processEvents();
        EXPECT_EQ(inserter.insert("Recording of 3182 ms.", InsertMode::paste), InsertOutcome::inserted);
        if (stoppedAskedOnce) {
            EXPECT_EQ(calls.calls() - before, 1) << calls.told();
        }
        EXPECT_TRUE(waitUntil([&] { return target->text().ends_with("Recording of 3182 ms."); })) << target->text();
        EXPECT_EQ(target->text(), "Hello. Recording of 3182 ms.");
    }
}

// A proxy of the accessibility bus, as a sandbox puts between its program
// and the bus (xdg-dbus-proxy, with nothing filtered).
class AccessibilityBusProxy {
public:
    AccessibilityBusProxy()
    {
        const QDBusMessage reply
            = QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"),
                QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            return;
        m_socket = m_folder.filePath(QStringLiteral("a11y-proxy"));
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(QStringLiteral("xdg-dbus-proxy"), {reply.arguments().constFirst().toString(), m_socket});
        if (m_process.waitForStarted(30000))
            waitUntil([this] { return m_process.state() != QProcess::Running || QFileInfo::exists(m_socket); }, 30000);
    }
    ~AccessibilityBusProxy()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
    AccessibilityBusProxy(const AccessibilityBusProxy&) = delete;
    AccessibilityBusProxy& operator=(const AccessibilityBusProxy&) = delete;

    bool ready() const { return m_process.state() == QProcess::Running && QFileInfo::exists(m_socket); }
    pid_t pid() const { return static_cast<pid_t>(m_process.processId()); }
    // The bus's address as a program behind it is given it (GTK takes it).
    QByteArray address() const { return "unix:path=" + QFile::encodeName(m_socket); }

private:
    QTemporaryDir m_folder {};
    QString m_socket {};
    QProcess m_process {};
};

// The bus names the proxy's process for a program behind it: that process is
// not the program's, whose own fetch of the paste would then count as
// another's and end in a false notice. Its process is unknown instead.
TEST_F(MutterTerminal, NamesNoProcessOfAProgramBehindAProxyOfTheBus)
{
    const AccessibilityBusProxy proxy;
    ASSERT_TRUE(proxy.ready()) << "xdg-dbus-proxy did not start";
    const QByteArray before = qgetenv("AT_SPI_BUS_ADDRESS");
    qputenv("AT_SPI_BUS_ADDRESS", proxy.address());
    const auto target = field({TargetField::Toolkit::gtk, false});
    qputenv("AT_SPI_BUS_ADDRESS", before);
    ASSERT_TRUE(target->focusedAsItSays());
    FrontmostApp::Application app;
    ASSERT_TRUE(waitUntil([&app] {
        app = FrontmostApp::application();
        return !app.untold && !app.appId.empty();
    })) << "the field's window never showed active on the bus";
    EXPECT_NE(app.pid, std::optional(proxy.pid()));
    EXPECT_TRUE(!app.pid || *app.pid == static_cast<pid_t>(target->pid())) << *app.pid;

    TextInserter inserter(session->clipboard(), *session->keys());
    std::vector<std::string> notFetched;
    QObject::connect(&inserter, &TextInserter::pasteNotFetched,
        [&notFetched](const std::string& text, bool) { notFetched.push_back(text); });
    EXPECT_EQ(inserter.insert(dictation, InsertMode::paste), InsertOutcome::inserted);
    EXPECT_TRUE(target->waitForText(dictation)) << target->text();
    EXPECT_TRUE(waitUntil([&inserter] { return !inserter.watchingFetch(); }));
    EXPECT_TRUE(notFetched.empty()) << "the program's own fetch was taken for another's";
}

INSTANTIATE_TEST_SUITE_P(Fields, MutterTyping,
    testing::Values(Target {TargetField::Toolkit::gtk, false}, Target {TargetField::Toolkit::gtk4, false},
        Target {TargetField::Toolkit::qt, false}, Target {TargetField::Toolkit::gtk, true}),
    [](const testing::TestParamInfo<Target>& info) {
        const std::string toolkit = info.param.toolkit == TargetField::Toolkit::gtk ? "gtk3"
            : info.param.toolkit == TargetField::Toolkit::gtk4                      ? "gtk4"
                                                                                    : "qt6";
        return toolkit + (info.param.x11 ? "_xwayland" : "_wayland");
    });

} // namespace
} // namespace zorvi::test
