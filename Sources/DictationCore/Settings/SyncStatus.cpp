/*
 * Tracks loads and writes, and derives from them the chip and whether a refresh is due. One load
 * runs at a time; a request made meanwhile is remembered, and the end of the load returns true
 * when the caller must start another.
 */
#include "Settings/SyncStatus.h"

namespace zorvi {

bool SyncStatus::requestLoad()
{
    if (m_loading) {
        m_followUp = true;
        return false;
    }
    m_loading = true;
    return true;
}

bool SyncStatus::loadFinished(bool success, TimePoint at)
{
    m_lastFailed = !success;
    if (success)
        m_lastLoadAt = at;
    return endLoad();
}

bool SyncStatus::loadDropped()
{
    return endLoad();
}

bool SyncStatus::endLoad()
{
    // m_loading stays set because the follow-up takes over the slot, so the caller starts it
    // without calling requestLoad() again. Several requests during one load become a single
    // follow-up.
    if (m_followUp) {
        m_followUp = false;
        return true;
    }
    m_loading = false;
    return false;
}

void SyncStatus::writeStarted()
{
    ++m_writes;
}

void SyncStatus::writeFinished(bool reachedServer)
{
    if (m_writes > 0)
        --m_writes;
    m_lastFailed = !reachedServer;
}

void SyncStatus::writeDropped()
{
    if (m_writes > 0)
        --m_writes;
}

void SyncStatus::reset()
{
    m_lastFailed = false;
    m_lastLoadAt.reset();
}

SyncChip SyncStatus::chip() const
{
    if (m_lastFailed)
        return SyncChip::failed;
    if (m_loading || m_writes > 0 || !m_lastLoadAt)
        return SyncChip::syncing;
    return SyncChip::synced;
}

bool SyncStatus::isDue(TimePoint now) const
{
    if (m_loading)
        return false;
    if (m_lastFailed || !m_lastLoadAt)
        return true;
    return now - *m_lastLoadAt >= refreshInterval;
}

bool SyncStatus::shouldApply(std::int64_t loaded, std::optional<std::int64_t> current)
{
    // An equal number is applied too; only an older one is refused.
    return !current || loaded >= *current;
}

} // namespace zorvi
