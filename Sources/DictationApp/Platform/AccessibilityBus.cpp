#include "Platform/AccessibilityBus.h"

#include "Platform/AtSpi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace zorvi::AccessibilityBus {

namespace {

constexpr int callTimeoutMs = 250;

} // namespace

bool isEnabled()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto get = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    const auto reply = bus.call(get, QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    if (!reply.arguments().constFirst().value<QDBusVariant>().variant().toBool())
        return false;
    return AtSpi::Lock().connected();
}

} // namespace zorvi::AccessibilityBus
