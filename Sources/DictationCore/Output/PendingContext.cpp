/*
 * Passes one result from a reader to a waiter under a mutex, where m_done marks the outcome as
 * settled by finish() or by a timed-out wait(), whichever comes first.
 */
#include "Output/PendingContext.h"

namespace zorvi {

PendingContext::PendingContext(bool started, Deadline deadline)
    : m_started(started)
    , m_deadline(deadline)
{ }

std::shared_ptr<PendingContext> PendingContext::nothing()
{
    return std::shared_ptr<PendingContext>(new PendingContext(false, Deadline {}));
}

std::shared_ptr<PendingContext> PendingContext::started(Deadline deadline)
{
    return std::shared_ptr<PendingContext>(new PendingContext(true, deadline));
}

void PendingContext::finish(std::optional<TextContext> result)
{
    {
        std::lock_guard guard(m_lock);
        // A second result, or one arriving after a timed-out wait, is dropped here.
        if (m_done)
            return;
        m_result = std::move(result);
        m_done = true;
    }
    m_finished.notify_all();
}

std::optional<TextContext> PendingContext::wait()
{
    std::unique_lock guard(m_lock);
    if (!m_started)
        return m_done ? m_result : std::nullopt;
    // The predicate is tested before any blocking, so a result already stored is returned even if
    // the deadline has passed.
    if (!m_finished.wait_until(guard, m_deadline, [this] { return m_done; })) {
        // Too late: whatever arrives afterwards is discarded.
        m_done = true;
        m_result.reset();
        return std::nullopt;
    }
    return m_result;
}

} // namespace zorvi
