#include "AppTestSupport/EventLoop.h"
#include "KWinLayout.h"
#include "KWinShortcuts.h"
#include "PortalHands.h"

#include "KeyTap/HotkeyMonitor.h"
#include "KeyTap/InjectedKeys.h"
#include "Platform/Session/DesktopPortal.h"
#include "Platform/Wayland/WaylandKeyTap.h"
#include "Shortcuts/ShortcutHit.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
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
    // The session comes after the start returned.
    ASSERT_TRUE(waitUntil([&] { return tap.desktopKeys().has_value(); }));

    const QString talk = QString::fromLatin1(toRaw(A::pushToTalk).data());
    const QString component = KWinShortcuts::componentWith(talk);
    ASSERT_FALSE(component.isEmpty()) << "the portal registered no component with our shortcuts";
    ASSERT_TRUE(KWinShortcuts::bind(component, talk, KWinShortcuts::f9Qt));
    // As after the machine wakes: the tap starts again, and the key the user gave stays.
    monitor.stop();
    ASSERT_TRUE(monitor.start(TapMode::listenOnly));
    ASSERT_TRUE(waitUntil([&] { return tap.desktopKeys().has_value(); }));
    const Activations activations(talk);

    PortalHands hands;
    ASSERT_TRUE(hands.ready());
    ASSERT_TRUE(hands.press(KWinShortcuts::f9Code));
    ASSERT_TRUE(waitUntil([&] { return !hits.empty(); }));
    // Held until KWin repeats the activation, as a held key does past its repeat delay.
    EXPECT_TRUE(waitUntil([&] { return activations.count > 1; }))
        << "KWin repeats a held shortcut's activation; the hold above saw none";
    ASSERT_TRUE(hands.release(KWinShortcuts::f9Code));
    ASSERT_TRUE(waitUntil([&] { return hits.size() >= 2; }));
    settle(500);
    EXPECT_EQ(hits, (std::vector {ShortcutHit {A::pushToTalk, P::down}, ShortcutHit {A::pushToTalk, P::up}}));
    monitor.stop();
}

} // namespace
} // namespace zorvi::test

#include "KWinTalkKeyTests.moc"
