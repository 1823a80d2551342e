#include "Platform/Accessibility/AtSpi.h"

#include <atspi/atspi.h>

namespace zorvi::AtSpi {

namespace {

std::recursive_mutex& busLock()
{
    static std::recursive_mutex lock;
    return lock;
}

int currentTimeout = static_cast<int>(defaultTimeout.count());

// The start-up allowance is bounded too: a freshly started application gets
// no longer than any other.
void applyTimeout()
{
    atspi_set_timeout(currentTimeout, currentTimeout);
}

// Joins the bus once. Its messages are dispatched on a private main context
// that only our own calls iterate: the application's event loop must never
// run libatspi's handlers while another thread is inside a call.
bool join()
{
    static const bool joined = [] {
        if (atspi_init() > 1)
            return false;
        atspi_set_main_context(g_main_context_new());
        applyTimeout();
        return true;
    }();
    return joined;
}

} // namespace

Lock::Lock()
    : m_lock(busLock())
    , m_connected(join())
{ }

int timeoutMs()
{
    return currentTimeout;
}

Call::Call(std::chrono::milliseconds timeout)
    : m_previousTimeout(currentTimeout)
{
    currentTimeout = static_cast<int>(timeout.count());
    applyTimeout();
}

Call::~Call()
{
    currentTimeout = m_previousTimeout;
    applyTimeout();
}

} // namespace zorvi::AtSpi
