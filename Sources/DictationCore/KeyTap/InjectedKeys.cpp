/*
 * Keeps a queue of sent key events in time order and strikes one entry for each matching event
 * that comes back, with a mutex between the two threads.
 */
#include "KeyTap/InjectedKeys.h"

#include <algorithm>

namespace zorvi {

InjectedKeys::InjectedKeys(Now now)
    : m_now(std::move(now))
{ }

void InjectedKeys::record(int keyCode, KeyChange change)
{
    const TimePoint now = m_now();
    const std::lock_guard lock(m_mutex);
    // Also cleaned here, so the queue does not keep growing while nothing consumes it.
    dropExpired(now);
    m_entries.push_back({keyCode, change, now});
}

bool InjectedKeys::consume(int keyCode, KeyChange change)
{
    if (change == KeyChange::repeat)
        return false;
    const TimePoint now = m_now();
    const std::lock_guard lock(m_mutex);
    dropExpired(now);
    const auto found = std::find_if(m_entries.begin(), m_entries.end(),
        [&](const Entry& entry) { return entry.keyCode == keyCode && entry.change == change; });
    if (found == m_entries.end())
        return false;
    m_entries.erase(found);
    return true;
}

// The caller holds m_mutex. An entry exactly 1.0 s old still matches; one of 1.1 s is dropped.
void InjectedKeys::dropExpired(TimePoint now)
{
    // Entries are in sending order, so the expired ones are at the front.
    while (!m_entries.empty() && std::chrono::duration_cast<Seconds>(now - m_entries.front().sent) > lifetime)
        m_entries.pop_front();
}

} // namespace zorvi
