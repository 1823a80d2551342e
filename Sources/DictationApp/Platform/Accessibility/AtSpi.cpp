#include "Platform/Accessibility/AtSpi.h"

#include "QtSupport/MainQueue.h"

#include <QDBusConnection>
#include <QDBusMessage>

#include <dbus/dbus.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace zorvi::AtSpi {

namespace {

std::recursive_mutex& sharedLock()
{
    static std::recursive_mutex lock;
    return lock;
}

thread_local int currentTimeout = static_cast<int>(defaultTimeout.count());

// Where the bus is, as the toolkit library finds it: named in the
// environment, else told by the session's bus launcher.
std::optional<std::string> busAddress()
{
    if (const char* named = std::getenv("AT_SPI_BUS_ADDRESS"); named && *named)
        return std::string(named);
    const auto ask = QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"));
    const QDBusMessage reply
        = QDBusConnection::sessionBus().call(ask, QDBus::Block, static_cast<int>(defaultTimeout.count()));
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return std::nullopt;
    const QString address = reply.arguments().constFirst().toString();
    if (address.isEmpty())
        return std::nullopt;
    return address.toStdString();
}

// A connection of ours alone, opened and registered on the bus with calls
// that each wait one short time-out at most; none when the bus is out of reach.
DBusConnection* openPrivately()
{
    const auto address = busAddress();
    if (!address)
        return nullptr;
    DBusError error;
    dbus_error_init(&error);
    DBusConnection* opened = dbus_connection_open_private(address->c_str(), &error);
    if (!opened) {
        dbus_error_free(&error);
        return nullptr;
    }
    dbus_connection_set_exit_on_disconnect(opened, FALSE);
    // The bus takes no other message before this one.
    DBusMessage* hello = dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello");
    DBusMessage* welcome = hello
        ? dbus_connection_send_with_reply_and_block(opened, hello, static_cast<int>(defaultTimeout.count()), &error)
        : nullptr;
    if (hello)
        dbus_message_unref(hello);
    if (!welcome) {
        dbus_error_free(&error);
        dbus_connection_close(opened);
        dbus_connection_unref(opened);
        return nullptr;
    }
    dbus_message_unref(welcome);
    return opened;
}

void closeBus(DBusConnection*& bus)
{
    if (!bus)
        return;
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus = nullptr;
}

// This thread's own connection, if it has one.
thread_local DBusConnection* ownBus = nullptr;
// Inside an `OwnConnection` scope of this thread.
thread_local bool ownScope = false;

DBusConnection* joinOwn()
{
    if (ownBus && dbus_connection_get_is_connected(ownBus))
        return ownBus;
    closeBus(ownBus);
    ownBus = openPrivately();
    return ownBus;
}

// Under the shared lock. Not the toolkit library's connection, though it
// opens one to the same bus: a program that also uses its object model
// (atspi_init) has that connection's messages dispatched, with the library's
// caches, by the default GLib main context on the main thread, beside the
// thread that holds the lock. A bus that was restarted is joined again.
DBusConnection* joinShared()
{
    static DBusConnection* bus = nullptr;
    if (bus && dbus_connection_get_is_connected(bus))
        return bus;
    closeBus(bus);
    bus = openPrivately();
    return bus;
}

} // namespace

OwnConnection::OwnConnection()
    : m_outermost(!ownScope)
{
    ownScope = true;
}

OwnConnection::~OwnConnection()
{
    if (!m_outermost)
        return;
    ownScope = false;
    closeBus(ownBus);
}

Lock::Lock()
{
    if (ownScope || app::onMainThread()) {
        m_bus = joinOwn();
        return;
    }
    m_lock = std::unique_lock(sharedLock());
    m_bus = joinShared();
}

int timeoutMs()
{
    return currentTimeout;
}

Call::Call(std::chrono::milliseconds timeout)
    : m_previousTimeout(currentTimeout)
{
    currentTimeout = static_cast<int>(timeout.count());
}

Call::~Call()
{
    currentTimeout = m_previousTimeout;
}

} // namespace zorvi::AtSpi
