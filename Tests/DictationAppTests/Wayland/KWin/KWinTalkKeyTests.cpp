#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "PortalHands.h"

#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Session/DesktopPortal.h"
#include "Platform/Wayland/WaylandKeyTap.h"
#include "Shortcuts/ShortcutHit.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QList>
#include <QMetaObject>
#include <QObject>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace zorvi::test {
namespace {

using A = ShortcutAction;
using P = ShortcutPhase;

// F9, as evdev and Qt name it.
constexpr int f9Code = 67;
constexpr int f9Qt = 0x01000038;

const QString kglobalaccel = QStringLiteral("org.kde.kglobalaccel");

// KDE's global shortcut service as System Settings uses it: the component
// the portal registered for our session, and the key the user gives its push-to-talk.
QDBusMessage kglobalaccelCall(const QString& path, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(kglobalaccel, path, interface, method);
}

QString componentWith(const QString& shortcut)
{
    const QDBusMessage all = QDBusConnection::sessionBus().call(kglobalaccelCall(
        QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"), QStringLiteral("allComponents")));
    for (const QDBusObjectPath& component : qdbus_cast<QList<QDBusObjectPath>>(all.arguments().value(0))) {
        const QDBusMessage names = QDBusConnection::sessionBus().call(kglobalaccelCall(
            component.path(), QStringLiteral("org.kde.kglobalaccel.Component"), QStringLiteral("shortcutNames")));
        if (names.arguments().value(0).toStringList().contains(shortcut))
            return component.path().section(QLatin1Char('/'), -1);
    }
    return {};
}

struct KeySequence {
    QList<int> keys;
};

QDBusArgument& operator<<(QDBusArgument& argument, const KeySequence& sequence)
{
    argument.beginStructure();
    argument << sequence.keys;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, KeySequence& sequence)
{
    argument.beginStructure();
    argument >> sequence.keys;
    argument.endStructure();
    return argument;
}

} // namespace
} // namespace zorvi::test

Q_DECLARE_METATYPE(zorvi::test::KeySequence)

namespace zorvi::test {
namespace {

bool bindKey(const QString& component, const QString& shortcut, int key)
{
    qDBusRegisterMetaType<KeySequence>();
    qDBusRegisterMetaType<QList<KeySequence>>();
    QDBusMessage set = kglobalaccelCall(QStringLiteral("/kglobalaccel"), QStringLiteral("org.kde.KGlobalAccel"),
        QStringLiteral("setForeignShortcutKeys"));
    set << QStringList {component, shortcut, component, shortcut}
        << QVariant::fromValue(QList<KeySequence> {KeySequence {{key, 0, 0, 0}}});
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage;
}

// Counts the portal's Activated signals for a shortcut, repeats included.
class Activations final : public QObject {
    Q_OBJECT
public:
    explicit Activations(QString shortcut)
        : m_shortcut(std::move(shortcut))
    {
        QDBusConnection::sessionBus().connect(DesktopPortal::service, DesktopPortal::path,
            QStringLiteral("org.freedesktop.portal.GlobalShortcuts"), QStringLiteral("Activated"), this,
            SLOT(activated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    }
    int count {0};

private Q_SLOTS:
    void activated(const QDBusObjectPath&, const QString& id, qulonglong, const QVariantMap&)
    {
        if (id == m_shortcut)
            ++count;
    }

private:
    QString m_shortcut;
};

// The talk key held on Plasma: the portal's global shortcut, bound to F9 by
// the user, goes down once and up once however long the key is held, though
// KWin activates it again with each of the key's repeats; a restart of the
// tap keeps the user's key.
TEST(KWinTalkKey, AHeldShortcutTalksOnceUntilItsRelease)
{
    ASSERT_TRUE(KWinLayout::use("us"));
    WaylandKeyTap tap(Lang::en);
    std::vector<ShortcutHit> hits;
    HotkeyMonitor monitor {tap, std::make_shared<InjectedKeys>(), [](std::function<void()> work) {
                               QMetaObject::invokeMethod(
                                   QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
                           }};
    monitor.setCallbacks({.onHits = [&](const std::vector<ShortcutHit>& reported, const std::set<Modifier>&) {
        hits.insert(hits.end(), reported.begin(), reported.end());
    }});
    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    ASSERT_EQ(tap.name(), "portal");

    const QString talk = QString::fromLatin1(toRaw(A::pushToTalk).data());
    const QString component = componentWith(talk);
    ASSERT_FALSE(component.isEmpty()) << "the portal registered no component with our shortcuts";
    ASSERT_TRUE(bindKey(component, talk, f9Qt));
    // As after the machine wakes: the tap starts again, and the key the user gave stays.
    monitor.stop();
    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    const Activations activations(talk);

    PortalHands hands;
    ASSERT_TRUE(hands.ready());
    ASSERT_TRUE(hands.press(f9Code));
    ASSERT_TRUE(waitUntil([&] { return !hits.empty(); }, 10000));
    // Held well past the repeat delay.
    settle(2500);
    ASSERT_TRUE(hands.release(f9Code));
    ASSERT_TRUE(waitUntil([&] { return hits.size() >= 2; }, 10000));
    settle(500);
    EXPECT_EQ(hits, (std::vector {ShortcutHit {A::pushToTalk, P::down}, ShortcutHit {A::pushToTalk, P::up}}));
    EXPECT_GT(activations.count, 1) << "KWin repeats a held shortcut's activation; the hold above saw none";
    monitor.stop();
}

} // namespace
} // namespace zorvi::test

#include "KWinTalkKeyTests.moc"
