#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QString>
#include <QThread>
#include <QVariant>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace zorvi::test {

inline const QString desktopPortalService = QStringLiteral("org.freedesktop.portal.Desktop");
inline const QString desktopPortalPath = QStringLiteral("/org/freedesktop/portal/desktop");

// The caller's unique bus name as the portal spells it in the paths of its
// request and session objects (":1.42" becomes "1_42").
inline QString portalSender(const QDBusMessage& message)
{
    QString sender = message.service().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    return sender;
}

// Answers a request as the portal does: the reply names the request object
// (its path made of the caller's `handle_token`), and the answer follows as
// that object's Response signal with `response` (0 allowed, 1 cancelled,
// 2 failed) and `results`.
inline void respondAsPortal(const QDBusMessage& message, const QDBusConnection& connection, const QVariantMap& options,
    const QVariantMap& results, uint response = 0)
{
    const QString path = desktopPortalPath + QStringLiteral("/request/") + portalSender(message) + QLatin1Char('/')
        + options.value(QStringLiteral("handle_token")).toString();
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(path))));
    connection.send(
        QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"))
        << response << results);
}

// A fake desktop portal (a QDBusVirtualObject made over its bus connection)
// offered under the portal's name, on a session-bus connection and a thread
// of its own: the code under test calls the portal blocking from the main
// thread.
template <typename Portal> class DesktopPortalFixture : public testing::Test {
protected:
    explicit DesktopPortalFixture(QDBusConnection::VirtualObjectRegisterOption paths = QDBusConnection::SingleNode)
        : m_paths(paths)
    { }

    void SetUp() override
    {
        ASSERT_TRUE(portalBus.isConnected()) << "no session bus";
        // Registering may give the portal a child object; made from here after the portal had moved, the child
        // would be left without its parent and never deleted. Moved afterwards, it goes with its parent.
        ASSERT_TRUE(portalBus.registerVirtualObject(desktopPortalPath, &portal, m_paths));
        portal.moveToThread(&portalThread);
        portalThread.start();
        ASSERT_TRUE(portalBus.registerService(desktopPortalService));
    }
    void TearDown() override
    {
        portalBus.unregisterService(desktopPortalService);
        portalBus.unregisterObject(desktopPortalPath);
        portalThread.quit();
        portalThread.wait();
        QDBusConnection::disconnectFromBus(connectionName());
    }

    static QString connectionName() { return QStringLiteral("fake-desktop-portal"); }

    QDBusConnection portalBus {QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName())};
    QThread portalThread;
    Portal portal {portalBus};

private:
    QDBusConnection::VirtualObjectRegisterOption m_paths;
};

} // namespace zorvi::test
