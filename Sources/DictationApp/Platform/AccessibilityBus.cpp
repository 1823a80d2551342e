/*
 * Reads and sets the desktop's accessibility switch through blocking property calls on the session
 * bus, where a failed call reads as off. `isEnabled` also needs the accessibility bus itself to be
 * joined, which is tried only once the switch reads on.
 */
#include "Platform/AccessibilityBus.h"

#include "Platform/AtSpi.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>

namespace zorvi::AccessibilityBus {

namespace {

constexpr int callTimeoutMs = 250;

QDBusMessage statusCall(const QString& method)
{
    auto call = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), method);
    // `Get` and `Set` both begin with the interface and property names; `Set` takes the value
    // after them.
    call << QStringLiteral("org.a11y.Status") << QStringLiteral("IsEnabled");
    return call;
}

} // namespace

bool switchedOn()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const auto reply = bus.call(statusCall(QStringLiteral("Get")), QDBus::Block, callTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return false;
    return reply.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}

bool isEnabled()
{
    return switchedOn() && AtSpi::Lock().connected();
}

bool switchOn()
{
    auto bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    auto set = statusCall(QStringLiteral("Set"));
    // `Set` expects its value as a D-Bus variant, so a bare bool would not match its signature.
    set << QVariant::fromValue(QDBusVariant(true));
    const auto reply = bus.call(set, QDBus::Block, callTimeoutMs);
    // Reading the switch back confirms that it took effect; the two calls can block for 500 ms
    // together.
    return reply.type() == QDBusMessage::ReplyMessage && switchedOn();
}

} // namespace zorvi::AccessibilityBus
