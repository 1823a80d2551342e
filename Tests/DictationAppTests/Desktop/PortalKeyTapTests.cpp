#include "Platform/KeyTap/PortalKeyTap.h"

#include "AppTestSupport/EventLoop.h"
#include "Desktop/FakeDesktopPortal.h"
#include "KeyTap/FallbackKeyTap.h"
#include "KeyTap/TapSink.h"
#include "Shortcuts/ShortcutHit.h"
#include "Twins/ScriptedKeyTap.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <atomic>
#include <gmock/gmock.h>
#include <mutex>
#include <optional>
#include <utility>

namespace zorvi {
namespace {

using test::settle;
using test::waitUntil;

// A desktop portal offering global shortcuts, on a bus connection and a thread
// of its own (the tap calls it blocking from the main thread). It answers
// requests as the portal does, through Response signals on request objects.
class FakePortal : public QDBusVirtualObject {
public:
    using Shortcut = QPair<QString, QVariantMap>;

    explicit FakePortal(QDBusConnection bus)
        : m_bus(std::move(bus))
    {
        qDBusRegisterMetaType<Shortcut>();
        qDBusRegisterMetaType<QList<Shortcut>>();
    }

    QStringList bound() const
    {
        const std::lock_guard lock(m_mutex);
        return m_bound;
    }
    // The shortcuts named with the session.
    QStringList created() const
    {
        const std::lock_guard lock(m_mutex);
        return m_created;
    }
    QString session() const
    {
        const std::lock_guard lock(m_mutex);
        return m_session;
    }
    // `timestamp`: the back end's milliseconds of the key event (0: none).
    void press(const QString& id, bool down, const QString& session, qulonglong timestamp = 0)
    {
        QDBusMessage signal = QDBusMessage::createSignal(test::desktopPortalPath, shortcutsInterface,
            down ? QStringLiteral("Activated") : QStringLiteral("Deactivated"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << id << timestamp << QVariantMap {};
        m_bus.send(signal);
    }
    // The user gave our shortcuts these keys in the desktop's settings (none:
    // an empty description); the portal tells the session, if one is named.
    void setTriggers(const QMap<QString, QString>& triggers, const QString& session = {})
    {
        {
            const std::lock_guard lock(m_mutex);
            m_triggers = triggers;
        }
        if (session.isEmpty())
            return;
        QDBusMessage signal = QDBusMessage::createSignal(
            test::desktopPortalPath, shortcutsInterface, QStringLiteral("ShortcutsChanged"));
        signal << QVariant::fromValue(QDBusObjectPath(session)) << QVariant::fromValue(described(created()));
        m_bus.send(signal);
    }
    void closeSession()
    {
        m_bus.send(QDBusMessage::createSignal(
                       session(), QStringLiteral("org.freedesktop.portal.Session"), QStringLiteral("Closed"))
            << QVariantMap {});
    }

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        const QList<QVariant> arguments = message.arguments();
        if (message.member() == QStringLiteral("Get") && arguments.value(0).toString() == shortcutsInterface) {
            if (holdsProperties.load()) {
                message.setDelayedReply(true);
                const std::lock_guard lock(m_mutex);
                m_heldProperty = message;
                return true;
            }
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(uint {1}))));
            return true;
        }
        if (message.interface() != shortcutsInterface)
            return false;
        if (message.member() == QStringLiteral("CreateSession")) {
            const QVariantMap options = qdbus_cast<QVariantMap>(arguments.value(0));
            {
                const QStringList ids = shortcutIds(options.value(QStringLiteral("shortcuts")).value<QDBusArgument>());
                const std::lock_guard lock(m_mutex);
                m_created = ids;
            }
            if (holdsSession.load()) {
                // A back end that does not answer yet: not even the call
                // that asks for the session returns.
                message.setDelayedReply(true);
                const std::lock_guard lock(m_mutex);
                m_held = {message, options};
                return true;
            }
            if (acceptsOnly.load()) {
                // The portal takes the request and its back end never answers it.
                connection.send(
                    message.createReply(QVariant::fromValue(QDBusObjectPath(requestPath(message, options)))));
                const std::lock_guard lock(m_mutex);
                m_accepted = {message, options};
                return true;
            }
            if (failsCalls.load()) {
                connection.send(message.createErrorReply(
                    QStringLiteral("org.freedesktop.portal.Error.Failed"), QStringLiteral("the back end failed")));
                return true;
            }
            if (const uint failure = sessionFailure.load(); failure != 0) {
                // Accepted, then refused in the answer: what the portal does
                // when its back end has no global shortcuts.
                test::respondAsPortal(message, connection, options, {}, failure);
                return true;
            }
            createSession(message, connection, options);
            return true;
        }
        if (message.member() == QStringLiteral("BindShortcuts")
            && message.signature() == QStringLiteral("oa(sa{sv})sa{sv}")) {
            const QStringList ids = shortcutIds(arguments.value(1).value<QDBusArgument>());
            {
                const std::lock_guard lock(m_mutex);
                m_bound.append(ids);
            }
            test::respondAsPortal(message, connection, qdbus_cast<QVariantMap>(arguments.value(3)),
                {{QStringLiteral("shortcuts"), QVariant::fromValue(described(ids))}});
            return true;
        }
        return false;
    }

    // Whether the question what the portal offers is held unanswered (`holdsProperties`).
    bool holdingProperty() const
    {
        const std::lock_guard lock(m_mutex);
        return m_heldProperty.has_value();
    }
    void answerHeldProperty()
    {
        std::optional<QDBusMessage> held;
        {
            const std::lock_guard lock(m_mutex);
            held.swap(m_heldProperty);
        }
        if (held)
            m_bus.send(held->createReply(QVariant::fromValue(QDBusVariant(uint {1}))));
    }
    // Whether a session's request is held unanswered (`holdsSession`).
    bool holding() const
    {
        const std::lock_guard lock(m_mutex);
        return m_held.has_value();
    }
    // The back end answers at last: the session held is created.
    void answerHeldSession()
    {
        std::optional<std::pair<QDBusMessage, QVariantMap>> held;
        {
            const std::lock_guard lock(m_mutex);
            held.swap(m_held);
        }
        if (held)
            createSession(held->first, m_bus, held->second);
    }
    // Whether a request was taken and left unanswered (`acceptsOnly`).
    bool accepted() const
    {
        const std::lock_guard lock(m_mutex);
        return m_accepted.has_value();
    }
    // The back end answers the request taken at last, with a session.
    void answerAcceptedRequest()
    {
        std::optional<std::pair<QDBusMessage, QVariantMap>> accepted;
        {
            const std::lock_guard lock(m_mutex);
            accepted.swap(m_accepted);
        }
        if (!accepted)
            return;
        const auto& [message, options] = *accepted;
        {
            const std::lock_guard lock(m_mutex);
            m_session = test::desktopPortalPath + QStringLiteral("/session/") + test::portalSender(message)
                + QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
        }
        m_bus.send(QDBusMessage::createSignal(requestPath(message, options),
                       QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"))
            << uint {0} << QVariantMap {{QStringLiteral("session_handle"), session()}});
    }

private:
    static QString requestPath(const QDBusMessage& message, const QVariantMap& options)
    {
        return test::desktopPortalPath + QStringLiteral("/request/") + test::portalSender(message) + QLatin1Char('/')
            + options.value(QStringLiteral("handle_token")).toString();
    }
    void createSession(const QDBusMessage& message, const QDBusConnection& connection, const QVariantMap& options)
    {
        {
            const std::lock_guard lock(m_mutex);
            m_session = test::desktopPortalPath + QStringLiteral("/session/") + test::portalSender(message)
                + QLatin1Char('/') + options.value(QStringLiteral("session_handle_token")).toString();
        }
        QVariantMap results {{QStringLiteral("session_handle"), session()}};
        // A back end that registers the shortcuts named with the session
        // lists them in its answer.
        if (takesShortcutsWithSession)
            results.insert(QStringLiteral("shortcuts"), QVariant::fromValue(described(created())));
        test::respondAsPortal(message, connection, options, results);
    }

    // The shortcuts as the portal lists them, each with the keys the user gave it.
    QList<Shortcut> described(const QStringList& ids) const
    {
        const std::lock_guard lock(m_mutex);
        QList<Shortcut> shortcuts;
        for (const QString& id : ids)
            shortcuts.append({id,
                {{QStringLiteral("description"), id}, {QStringLiteral("trigger_description"), m_triggers.value(id)}}});
        return shortcuts;
    }
    static QStringList shortcutIds(const QDBusArgument& shortcuts)
    {
        QStringList ids;
        if (shortcuts.currentType() != QDBusArgument::ArrayType)
            return ids;
        shortcuts.beginArray();
        while (!shortcuts.atEnd()) {
            QString id;
            QVariantMap properties;
            shortcuts.beginStructure();
            shortcuts >> id >> properties;
            shortcuts.endStructure();
            ids.append(id);
        }
        shortcuts.endArray();
        return ids;
    }

public:
    // The answer to a session request when not 0: 1 cancelled, 2 failed.
    std::atomic<uint> sessionFailure {0};
    // Registers the shortcuts named with the session, as KDE's back end does.
    std::atomic<bool> takesShortcutsWithSession {false};
    // Answers no session request until `answerHeldSession`, as KDE's back
    // end while it is not up yet.
    std::atomic<bool> holdsSession {false};
    // Takes the session's request and leaves it unanswered until `answerAcceptedRequest`.
    std::atomic<bool> acceptsOnly {false};
    // Answers the call that asks for a session with an error.
    std::atomic<bool> failsCalls {false};
    // Answers nothing about what it offers until `answerHeldProperty`, as a
    // portal whose process is stopped.
    std::atomic<bool> holdsProperties {false};

private:
    const QString shortcutsInterface {QStringLiteral("org.freedesktop.portal.GlobalShortcuts")};
    QDBusConnection m_bus;
    mutable std::mutex m_mutex;
    QStringList m_bound;
    QStringList m_created;
    QString m_session;
    QMap<QString, QString> m_triggers;
    std::optional<std::pair<QDBusMessage, QVariantMap>> m_held;
    std::optional<std::pair<QDBusMessage, QVariantMap>> m_accepted;
    std::optional<QDBusMessage> m_heldProperty;
};

struct RecordingSink final : TapSink {
    Swallow handle(const TapInput&) override { return Swallow::no; }
    void activated(ShortcutAction action, ShortcutPhase phase, std::optional<std::chrono::microseconds> stamp) override
    {
        hits.push_back({action, phase});
        stamps.push_back(stamp);
    }
    void sourceLost() override { ++lost; }
    void desktopKeysChanged(const DesktopKeys& changed) override { keys.push_back(changed); }
    void sourceSlow() override { ++slow; }
    void sourceAnswered() override { ++answered; }
    std::vector<ShortcutHit> hits;
    int slow {0};
    int answered {0};
    std::vector<std::optional<std::chrono::microseconds>> stamps;
    int lost {0};
    std::vector<DesktopKeys> keys;
};

class PortalKeyTapTest : public test::DesktopPortalFixture<FakePortal> {
protected:
    PortalKeyTap tap {Lang::en};
    RecordingSink sink;
};

TEST_F(PortalKeyTapTest, BindsTheTalkActionsAndReportsTheirPressesAndReleases)
{
    EXPECT_FALSE(tap.permitted(TapMode::active)) << "the portal cannot swallow";
    ASSERT_TRUE(tap.permitted(TapMode::listenOnly));
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return portal.bound().size() == 2; }));
    EXPECT_EQ(portal.bound(), (QStringList {QStringLiteral("pushToTalk"), QStringLiteral("handsFree")}));

    EXPECT_EQ(portal.created(), portal.bound()) << "named with the session too";
    // The bus takes the tap's subscriptions to both signals a little after
    // it starts: a press and release of hands-free shows both are in place.
    ASSERT_TRUE(waitUntil([&] {
        portal.press(QStringLiteral("handsFree"), true, portal.session());
        portal.press(QStringLiteral("handsFree"), false, portal.session());
        settle(50);
        return !sink.hits.empty() && sink.hits.back() == ShortcutHit {ShortcutAction::handsFree, ShortcutPhase::up};
    }));
    sink.hits.clear();
    sink.stamps.clear();

    portal.press(QStringLiteral("pushToTalk"), true, QStringLiteral("/org/freedesktop/portal/desktop/session/x/other"));
    // Held: the portal activates it again with the key's auto-repeat.
    for (int repeat = 0; repeat < 3; ++repeat)
        portal.press(QStringLiteral("pushToTalk"), true, portal.session(), 9000 + 100 * repeat);
    portal.press(QStringLiteral("pushToTalk"), false, portal.session(), 9700);
    portal.press(QStringLiteral("pushToTalk"), false, portal.session());
    portal.press(QStringLiteral("handsFree"), true, portal.session());
    EXPECT_TRUE(waitUntil([&] { return sink.hits.size() == 3; }));
    settle(300);
    EXPECT_EQ(sink.hits,
        (std::vector<ShortcutHit> {{ShortcutAction::pushToTalk, ShortcutPhase::down},
            {ShortcutAction::pushToTalk, ShortcutPhase::up}, {ShortcutAction::handsFree, ShortcutPhase::down}}))
        << "another session's shortcut is not ours, and a repeat is no new press";
    EXPECT_EQ(sink.stamps,
        (std::vector<std::optional<std::chrono::microseconds>> {
            std::chrono::milliseconds(9000), std::chrono::milliseconds(9700), std::nullopt}))
        << "the back end's times of the key events, and none where it gave none";

    portal.closeSession();
    EXPECT_TRUE(waitUntil([&] { return sink.lost == 1; }));
    tap.stop();
    portal.press(QStringLiteral("handsFree"), true, portal.session());
    EXPECT_FALSE(waitUntil([&] { return sink.hits.size() > 3; }, 300));
}

TEST_F(PortalKeyTapTest, ABackEndThatTookTheShortcutsWithTheSessionIsNotAskedToBindThem)
{
    portal.takesShortcutsWithSession = true;
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return tap.desktopKeys().has_value(); }));
    EXPECT_EQ(portal.created(), (QStringList {QStringLiteral("pushToTalk"), QStringLiteral("handsFree")}));
    settle(300);
    EXPECT_TRUE(portal.bound().isEmpty()) << "binding there opens the desktop's settings";
    portal.press(QStringLiteral("handsFree"), true, portal.session());
    EXPECT_TRUE(waitUntil([&] { return sink.hits.size() == 1; }));
}

// KDE's back end answers the session with the keys the user gave our
// shortcuts at an earlier start, and tells each change made in its settings;
// a shortcut without a key has an empty description.
TEST_F(PortalKeyTapTest, TellsTheKeysTheDesktopHoldsForTheShortcuts)
{
    using A = ShortcutAction;
    portal.takesShortcutsWithSession = true;
    portal.setTriggers({{QStringLiteral("pushToTalk"), QStringLiteral("F9")}});
    EXPECT_EQ(tap.desktopKeys(), std::nullopt) << "no session yet";
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    // Told as the session comes, after the start returned.
    ASSERT_TRUE(waitUntil([&] { return sink.keys.size() == 1; }));
    EXPECT_EQ(sink.keys.front(), (DesktopKeys {{{A::pushToTalk, "F9"}}}));
    EXPECT_EQ(tap.desktopKeys(), sink.keys.front());
    sink.keys.clear();

    // As the press test above: the subscriptions are in place once a press arrives.
    ASSERT_TRUE(waitUntil([&] {
        portal.press(QStringLiteral("handsFree"), true, portal.session());
        portal.press(QStringLiteral("handsFree"), false, portal.session());
        settle(50);
        return sink.hits.size() >= 2;
    }));
    portal.setTriggers({{QStringLiteral("pushToTalk"), QStringLiteral("F9")}},
        QStringLiteral("/org/freedesktop/portal/desktop/session/x/other"));
    portal.setTriggers({{QStringLiteral("pushToTalk"), QStringLiteral("Meta+Space")},
                           {QStringLiteral("handsFree"), QStringLiteral("Meta+H")}},
        portal.session());
    portal.setTriggers({{QStringLiteral("handsFree"), QStringLiteral("Meta+H")}}, portal.session());
    ASSERT_TRUE(waitUntil([&] { return sink.keys.size() == 2; }));
    settle(200);
    EXPECT_EQ(sink.keys,
        (std::vector<DesktopKeys> {
            {{{A::pushToTalk, "Meta+Space"}, {A::handsFree, "Meta+H"}}}, {{{A::handsFree, "Meta+H"}}}}))
        << "another session's list is not ours";
    EXPECT_EQ(tap.desktopKeys(), (DesktopKeys {{{A::handsFree, "Meta+H"}}}));
    tap.stop();
    EXPECT_EQ(tap.desktopKeys(), std::nullopt);
}

TEST_F(PortalKeyTapTest, ABackEndThatBindsTellsTheKeysItsUserGaveInItsAnswer)
{
    portal.setTriggers({{QStringLiteral("pushToTalk"), QStringLiteral("Ctrl+Alt+D")}});
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return !sink.keys.empty(); }));
    EXPECT_EQ(sink.keys.back(), (DesktopKeys {{{ShortcutAction::pushToTalk, "Ctrl+Alt+D"}}}));
    EXPECT_EQ(tap.desktopKeys(), sink.keys.back());
}

TEST_F(PortalKeyTapTest, ASessionThePortalRefusesIsALostSourceAndTheTapIsNoLongerPermitted)
{
    portal.sessionFailure = 2;
    ASSERT_TRUE(tap.permitted(TapMode::listenOnly));
    // The answer comes after the start returned.
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return sink.lost == 1; }));
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly)) << "the next tap in line is tried";
    EXPECT_FALSE(tap.start(TapMode::listenOnly, sink));
    EXPECT_EQ(tap.desktopKeys(), std::nullopt);
    EXPECT_TRUE(portal.bound().isEmpty());
}

// KDE's portal whose back end is not up yet answers neither the call that
// asks for the session nor the request: the start does not wait for it, and
// the shortcuts work once it answers.
TEST_F(PortalKeyTapTest, AStartDoesNotWaitForAPortalThatDoesNotAnswerYet)
{
    portal.holdsSession = true;
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink));
    EXPECT_TRUE(waitUntil([&] { return portal.holding(); })) << "asked while the start had returned";
    EXPECT_EQ(tap.desktopKeys(), std::nullopt) << "no session yet";
    EXPECT_EQ(sink.lost, 0);
    portal.answerHeldSession();
    ASSERT_TRUE(waitUntil([&] { return portal.bound().size() == 2; }));
    // As the press test above: the subscriptions are in place once a press arrives.
    EXPECT_TRUE(waitUntil([&] {
        portal.press(QStringLiteral("pushToTalk"), true, portal.session());
        portal.press(QStringLiteral("pushToTalk"), false, portal.session());
        settle(50);
        return sink.hits.size() >= 2;
    }));
    EXPECT_EQ(sink.hits.front(), (ShortcutHit {ShortcutAction::pushToTalk, ShortcutPhase::down}));
    EXPECT_EQ(sink.lost, 0);
}

// A portal stuck at the application's start does not say whether it offers
// global shortcuts either: the start (on the main thread) asks for the session
// without waiting for that answer, and the shortcuts work once the portal answers.
TEST_F(PortalKeyTapTest, AStartDoesNotWaitForAStuckPortalToSayWhatItOffers)
{
    portal.holdsProperties = true;
    ASSERT_TRUE(tap.start(TapMode::listenOnly, sink)) << "the start waited for the portal and gave up";
    ASSERT_TRUE(waitUntil([&] { return portal.holdingProperty(); }));
    EXPECT_TRUE(tap.permitted(TapMode::listenOnly)) << "the portal is on the bus; its answer is not waited for";
    portal.answerHeldProperty();
    ASSERT_TRUE(waitUntil([&] { return portal.bound().size() == 2; }));
    EXPECT_EQ(sink.lost, 0);
}

// As on a Wayland desktop: XWayland's display (a stand-in here) after the portal.
class PortalFirstTest : public PortalKeyTapTest {
protected:
    ScriptedKeyTap display {"x11"};
    FallbackKeyTap sources {{&tap, &display}};
};

// The portal answers the call that asks for a session with an error: no
// answer will come. That is a refusal, and the run starts over with the next.
TEST_F(PortalFirstTest, AnErrorInPlaceOfTheSessionIsARefusal)
{
    portal.failsCalls = true;
    ASSERT_TRUE(sources.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return sink.lost == 1; }));
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly));
    EXPECT_FALSE(sources.permitted(TapMode::listenOnly)) << "blocked: the run starts over";
    ASSERT_TRUE(sources.start(TapMode::listenOnly, sink));
    EXPECT_EQ(sources.name(), "x11");
    EXPECT_TRUE(display.running());
}

// A portal that takes the request and whose back end never answers, or answers
// late: past the bound the next source serves; the answer is taken when it comes.
TEST_F(PortalFirstTest, PastItsBoundASilentPortalLeavesTheKeysToTheNextSourceUntilItAnswers)
{
    portal.acceptsOnly = true;
    ASSERT_TRUE(sources.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return portal.accepted(); }));
    ASSERT_TRUE(waitUntil([&] { return display.running(); })) << "the bound passed";
    EXPECT_EQ(sink.slow, 1);
    EXPECT_EQ(sources.name(), "x11");
    EXPECT_FALSE(sources.waiting());
    display.activate(ShortcutAction::pushToTalk, ShortcutPhase::down);
    display.activate(ShortcutAction::pushToTalk, ShortcutPhase::up);
    EXPECT_EQ(sink.hits.size(), 2U) << "the stand-in's keys are heard";
    EXPECT_EQ(sink.lost, 0);

    portal.answerAcceptedRequest();
    ASSERT_TRUE(waitUntil([&] { return sink.answered == 1; }));
    EXPECT_FALSE(display.running());
    EXPECT_EQ(sources.name(), "portal");
    ASSERT_TRUE(waitUntil([&] { return portal.bound().size() == 2; }));
    // As the press test above: the subscriptions are in place once a press arrives.
    EXPECT_TRUE(waitUntil([&] {
        portal.press(QStringLiteral("handsFree"), true, portal.session());
        portal.press(QStringLiteral("handsFree"), false, portal.session());
        settle(50);
        return sink.hits.size() >= 4;
    }));
    EXPECT_EQ(sink.hits[2], (ShortcutHit {ShortcutAction::handsFree, ShortcutPhase::down}));
    EXPECT_EQ(sink.lost, 0);
}

// The portal that refuses, as the control: the run starts over with the next.
TEST_F(PortalFirstTest, ARefusalGivesTheKeysToTheNextSource)
{
    portal.sessionFailure = 2;
    ASSERT_TRUE(sources.start(TapMode::listenOnly, sink));
    ASSERT_TRUE(waitUntil([&] { return sink.lost == 1; }));
    EXPECT_FALSE(sources.permitted(TapMode::listenOnly));
    ASSERT_TRUE(sources.start(TapMode::listenOnly, sink));
    EXPECT_EQ(sources.name(), "x11");
}

TEST(PortalKeyTapWithoutPortal, IsNotPermittedAndDoesNotStart)
{
    PortalKeyTap tap(Lang::en);
    RecordingSink sink;
    EXPECT_FALSE(tap.permitted(TapMode::listenOnly));
    EXPECT_FALSE(tap.start(TapMode::listenOnly, sink));
}

} // namespace
} // namespace zorvi
