#include "Platform/Wayland/RemoteDesktopKeyboard.h"

#include "Adapters/Typing/SyntheticKeys.h"
#include "Adapters/Typing/TypingSession.h"
#include "Adapters/Typing/VirtualKeyboardKeys.h"
#include "AppTestSupport/EventLoop.h"
#include "Desktop/FakeDesktopPortal.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Wayland/WaylandKeymap.h"
#include "Support/CapturedDiagnostics.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace zorvi {
namespace {

using test::waitUntil;

const QString remoteDesktop = QStringLiteral("org.freedesktop.portal.RemoteDesktop");

// A desktop portal offering a remote desktop, on a bus connection and a
// thread of its own (the keyboard calls it blocking from the main thread).
// It answers requests as the portal does, through Response signals on
// request objects, and writes down the options and keys it was sent.
class FakeRemoteDesktop : public QDBusVirtualObject {
public:
    struct Key {
        QString method;
        int code {0};
        uint state {0};
        bool operator==(const Key&) const = default;
    };

    explicit FakeRemoteDesktop(QDBusConnection bus)
        : m_bus(std::move(bus))
    { }

    // What the portal offers and how the desktop answers.
    std::atomic<uint> deviceTypes {7};
    std::atomic<uint> version {2};
    // The answer to Start: 0 allowed, 1 the user said no, 2 the desktop failed.
    std::atomic<uint> startResponse {0};
    // The devices the started session has.
    std::atomic<uint> startedDevices {1};
    // How long a busy desktop takes to answer the choice of devices.
    std::atomic<int> selectAnswerMs {0};
    // How many times a portal busy at a start leaves the question for its devices unanswered.
    std::atomic<int> unansweredAsks {0};

    QVariantMap selected() const
    {
        const std::lock_guard lock(m_mutex);
        return m_selected;
    }
    std::vector<Key> keys() const
    {
        const std::lock_guard lock(m_mutex);
        return m_keys;
    }
    // Whether the latest session was closed.
    bool closed() const
    {
        const std::lock_guard lock(m_mutex);
        return m_closed;
    }
    QString session() const
    {
        const std::lock_guard lock(m_mutex);
        return m_session;
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        if (message.member() == QStringLiteral("Get") && arguments.value(0).toString() == remoteDesktop) {
            const QString name = arguments.value(1).toString();
            if (name != QStringLiteral("version") && unansweredAsks.load() > 0) {
                // Busy: the question is never answered.
                --unansweredAsks;
                message.setDelayedReply(true);
                return true;
            }
            const uint value = name == QStringLiteral("version") ? version.load() : deviceTypes.load();
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
            return true;
        }
        if (message.member() == QStringLiteral("Close") && message.path() == session()) {
            const std::lock_guard lock(m_mutex);
            m_closed = true;
            return true;
        }
        if (message.interface() != remoteDesktop)
            return false;
        const QString member = message.member();
        if (member == QStringLiteral("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(0));
            {
                const std::lock_guard lock(m_mutex);
                m_closed = false;
                m_session = test::desktopPortalPath + QStringLiteral("/session/") + test::portalSender(message)
                    + QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
            }
            test::respondAsPortal(message, connection, options, {{QStringLiteral("session_handle"), session()}});
            return true;
        }
        if (member == QStringLiteral("SelectDevices") && message.signature() == QStringLiteral("oa{sv}")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(1));
            {
                const std::lock_guard lock(m_mutex);
                m_selected = options;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(selectAnswerMs.load()));
            test::respondAsPortal(message, connection, options, {});
            return true;
        }
        if (member == QStringLiteral("Start") && message.signature() == QStringLiteral("osa{sv}")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(2));
            QVariantMap results;
            if (startResponse == 0)
                results = {{QStringLiteral("devices"), startedDevices.load()},
                    {QStringLiteral("restore_token"), QStringLiteral("token-2")}};
            test::respondAsPortal(message, connection, options, results, startResponse);
            return true;
        }
        if ((member == QStringLiteral("NotifyKeyboardKeysym") || member == QStringLiteral("NotifyKeyboardKeycode"))
            && message.signature() == QStringLiteral("oa{sv}iu")) {
            const std::lock_guard lock(m_mutex);
            if (qvariant_cast<QDBusObjectPath>(arguments.value(0)).path() == m_session)
                m_keys.push_back({member, arguments.value(2).toInt(), arguments.value(3).toUInt()});
            connection.send(message.createReply());
            return true;
        }
        return false;
    }

private:
    QDBusConnection m_bus;
    mutable std::mutex m_mutex;
    QVariantMap m_selected;
    std::vector<Key> m_keys;
    QString m_session;
    bool m_closed {false};
};

std::optional<WaylandKeymap> layout(const char* name)
{
    std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context(
        xkb_context_new(XKB_CONTEXT_NO_ENVIRONMENT_NAMES), &xkb_context_unref);
    const xkb_rule_names names {"evdev", "pc105", name, nullptr, nullptr};
    std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap(
        xkb_keymap_new_from_names(context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS), &xkb_keymap_unref);
    std::unique_ptr<char, decltype(&std::free)> text(
        xkb_keymap_get_as_string(keymap.get(), XKB_KEYMAP_FORMAT_TEXT_V1), &std::free);
    return WaylandKeymap::parse(text.get());
}

// The keyboard's requests reach the portal's session objects below its path too.
class RemoteDesktopKeyboardTest : public test::DesktopPortalFixture<FakeRemoteDesktop> {
protected:
    RemoteDesktopKeyboardTest()
        : DesktopPortalFixture(QDBusConnection::SubPath)
    { }

    using Key = FakeRemoteDesktop::Key;
    static Key sym(int keysym, uint state) { return {QStringLiteral("NotifyKeyboardKeysym"), keysym, state}; }

    std::optional<WaylandKeymap> keymap;
};

TEST_F(RemoteDesktopKeyboardTest, AskedOnceItTypesBySymbolAndKeepsTheTokenForTheNextStart)
{
    keymap = layout("us");
    RemoteDesktopKeyboard keyboard([this] { return keymap ? &*keymap : nullptr; }, QStringLiteral("token-1"));
    QStringList tokens;
    keyboard.onRestoreToken = [&](const QString& token) { tokens << token; };
    ASSERT_TRUE(keyboard.open()) << keyboard.problem().toStdString();
    EXPECT_EQ(portal.selected().value(QStringLiteral("types")).toUInt(), 1u) << "a keyboard only";
    EXPECT_EQ(portal.selected().value(QStringLiteral("persist_mode")).toUInt(), 2u);
    EXPECT_EQ(portal.selected().value(QStringLiteral("restore_token")).toString(), QStringLiteral("token-1"));
    ASSERT_TRUE(waitUntil([&] { return keyboard.available(); }));
    EXPECT_EQ(tokens, QStringList {QStringLiteral("token-2")});

    EXPECT_TRUE(keyboard.pressSymbol(XKB_KEY_v, {Modifier::leftControl}));
    // A layout without V (Arabic): the desktop would drop the symbol, and
    // the V key of a US keyboard gives applications an Arabic letter, no
    // paste; the paste goes as Shift+Insert, the copy as Ctrl+Insert.
    keymap = layout("ara");
    EXPECT_FALSE(keyboard.reaches(XKB_KEY_v));
    EXPECT_FALSE(keyboard.pressSymbol(XKB_KEY_v, {Modifier::leftControl, Modifier::leftShift}));
    VirtualKeyboardKeys keys(keyboard);
    EXPECT_TRUE(keys.paste(PasteChord::controlV));
    EXPECT_TRUE(keys.copy());
    ASSERT_TRUE(waitUntil([&] { return portal.keys().size() == 12; }));
    EXPECT_EQ(portal.keys(),
        (std::vector<Key> {sym(XKB_KEY_Control_L, 1), sym(XKB_KEY_v, 1), sym(XKB_KEY_v, 0), sym(XKB_KEY_Control_L, 0),
            sym(XKB_KEY_Shift_L, 1), sym(XKB_KEY_Insert, 1), sym(XKB_KEY_Insert, 0), sym(XKB_KEY_Shift_L, 0),
            sym(XKB_KEY_Control_L, 1), sym(XKB_KEY_Insert, 1), sym(XKB_KEY_Insert, 0), sym(XKB_KEY_Control_L, 0)}));
}

// A desktop busy starting a session answered the choice of devices after
// more than five seconds, and typing was given up until the next start.
TEST_F(RemoteDesktopKeyboardTest, ABusyDesktopsLateAnswerStillGivesTheKeyboard)
{
    keymap = layout("us");
    portal.selectAnswerMs = 7000;
    RemoteDesktopKeyboard keyboard([this] { return keymap ? &*keymap : nullptr; }, QString());
    ASSERT_TRUE(keyboard.open()) << keyboard.problem().toStdString();
    ASSERT_TRUE(waitUntil([&] { return keyboard.available(); }));
}

TEST_F(RemoteDesktopKeyboardTest, ARefusalOrAMissingKeyboardSaysWhyAndSendsNothing)
{
    const struct {
        uint response;
        uint devices;
        QString problem;
    } cases[] {
        {1, 1, QStringLiteral("the user did not allow typing")},
        {2, 1, QStringLiteral("the desktop could not start the session")},
        {0, 2, QStringLiteral("the desktop started the session without a keyboard")},
    };
    for (const auto& started : cases) {
        portal.startResponse = started.response;
        portal.startedDevices = started.devices;
        RemoteDesktopKeyboard keyboard({}, {});
        bool answered = false;
        keyboard.onAnswer = [&] { answered = true; };
        ASSERT_TRUE(keyboard.open());
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        EXPECT_FALSE(keyboard.available());
        EXPECT_EQ(keyboard.problem(), started.problem);
        EXPECT_FALSE(keyboard.pressSymbol(XKB_KEY_v, {Modifier::leftControl}));
        EXPECT_TRUE(waitUntil([&] { return portal.closed(); })) << "the session is closed: " << started.response;
    }

    portal.deviceTypes = 2;
    RemoteDesktopKeyboard noKeyboard({}, {});
    EXPECT_FALSE(noKeyboard.open());
    EXPECT_EQ(noKeyboard.problem(), QStringLiteral("the desktop portal's remote desktop offers no keyboard"));
    EXPECT_TRUE(portal.keys().empty());
}

TEST_F(RemoteDesktopKeyboardTest, AnOlderPortalIsNotAskedToKeepTheSession)
{
    portal.version = 1;
    RemoteDesktopKeyboard keyboard({}, QStringLiteral("token-1"));
    ASSERT_TRUE(keyboard.open());
    EXPECT_FALSE(portal.selected().contains(QStringLiteral("persist_mode")));
    EXPECT_FALSE(portal.selected().contains(QStringLiteral("restore_token")));
}

// At a busy start (a login) the portal did not answer within the wait, and
// nothing else types (no compositor that grants a keyboard, no kernel
// keyboard): typing stays with the portal, which the next dictation asks again.
TEST_F(RemoteDesktopKeyboardTest, APortalThatDidNotAnswerAtTheStartIsAskedAgainAtTheNextDictation)
{
    portal.unansweredAsks = 1;
    CapturedDiagnostics log;
    TypingSession session(
        std::make_shared<InjectedKeys>(), log.diagnostics(), "zorvi-no-compositor", {}, nullptr, "/nonexistent/uinput");
    EXPECT_TRUE(log.contains("typing: no remote desktop: the desktop portal did not answer in time"));
    EXPECT_EQ(session.keysName(), "portal remote desktop") << "keys to X applications only, for good";
    EXPECT_FALSE(session.keys()->available());
    ASSERT_TRUE(session.renewable());
    EXPECT_TRUE(session.renew());
    ASSERT_TRUE(waitUntil([&] { return session.keys()->available(); }));
    EXPECT_FALSE(session.renewable());
    EXPECT_EQ(session.grant(), TypingGrant::settings);
}

TEST(RemoteDesktopKeyboardAbsent, ADesktopWithoutThePortalSaysSo)
{
    RemoteDesktopKeyboard keyboard({}, {});
    EXPECT_FALSE(keyboard.open());
    EXPECT_EQ(keyboard.problem(), QStringLiteral("the desktop portal offers no remote desktop"));
}

} // namespace
} // namespace zorvi
