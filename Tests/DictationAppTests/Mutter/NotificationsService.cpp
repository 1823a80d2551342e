/*
 * Stands in for the desktop's notification service: the constructor puts the object and then its
 * name on the session bus, and calls to Notify add to a list in memory.
 */
#include "NotificationsService.h"

#include <QDBusConnection>

namespace zorvi::test {

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");

} // namespace

NotificationsService::NotificationsService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Object first, so whoever sees the name finds it answering; if that fails, the name isn't
    // requested.
    m_serving = bus.registerObject(notificationsPath, this, QDBusConnection::ExportAllSlots)
        && bus.registerService(notificationsService);
}

NotificationsService::~NotificationsService()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(notificationsService);
    bus.unregisterObject(notificationsPath);
}

uint NotificationsService::Notify(const QString&, uint replacesId, const QString&, const QString& summary,
    const QString& body, const QStringList&, const QVariantMap&, int)
{
    m_shown.append(summary + QStringLiteral(": ") + body);
    // New ids count from 1, since 0 means nothing to replace; replacing 1 returns 1.
    return replacesId != 0 ? replacesId : ++m_last;
}

} // namespace zorvi::test
