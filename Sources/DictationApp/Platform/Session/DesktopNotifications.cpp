/*
 * Sends a D-Bus Notify call for each notice and keeps the id that comes back, so that the
 * following call can name the notification it replaces. The reply is handled later on the event
 * loop, so telling the user never waits for it.
 */
#include "Platform/Session/DesktopNotifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QStringList>
#include <QVariantMap>

namespace zorvi::app {

namespace {

const QString notificationsService = QStringLiteral("org.freedesktop.Notifications");
const QString notificationsPath = QStringLiteral("/org/freedesktop/Notifications");
// A notice the user must act on stays until they have seen it.
constexpr int untilSeen = 0;

} // namespace

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
{ }

void DesktopNotifications::tell(const std::string& title, const std::string& body)
{
    if (!m_bus.isConnected())
        return;
    QDBusMessage call = QDBusMessage::createMethodCall(
        notificationsService, notificationsPath, notificationsService, QStringLiteral("Notify"));
    const QVariantMap hints {{QStringLiteral("desktop-entry"), QStringLiteral("zorvi")}};
    // Order and types must match the service's Notify method: name, id to replace, icon, title,
    // body, actions, hints, timeout. Id 0 asks for a new notification; after a reply of 7, the
    // next call sends 7.
    call << QStringLiteral("Zorvi") << m_shown << QStringLiteral("zorvi") << QString::fromStdString(title)
         << QString::fromStdString(body) << QStringList() << hints << untilSeen;
    // Asynchronous: a desktop without the service must not hold up the notice.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, 2000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        const QDBusPendingReply<uint> reply = *finished;
        // An error, or no reply within 2000 ms, leaves the earlier id in place.
        if (reply.isValid())
            m_shown = reply.value();
        finished->deleteLater();
    });
}

} // namespace zorvi::app
