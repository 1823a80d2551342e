#include "Platform/Accessibility/AtSpi.h"

#include <atspi/atspi.h>
#include <dbus/dbus.h>

namespace zorvi::AtSpi {

namespace {

std::recursive_mutex& busLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int currentTimeout = static_cast<int>(defaultTimeout.count());

// Under the lock. The toolkit library only finds the bus's address and opens
// a private connection to it, registered on the bus; nothing of its own runs
// on that connection, and no main loop watches it. A bus that was restarted
// is joined again.
DBusConnection* join()
{
    static DBusConnection* bus = nullptr;
    if (bus && dbus_connection_get_is_connected(bus))
        return bus;
    bus = atspi_get_a11y_bus();
    if (bus)
        dbus_connection_set_exit_on_disconnect(bus, FALSE);
    return bus;
}

} // namespace

Lock::Lock()
    : m_lock(busLock())
    , m_bus(join())
{ }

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
