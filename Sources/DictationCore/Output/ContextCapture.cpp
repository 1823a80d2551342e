#include "Output/ContextCapture.h"

#include "Output/ContextPolicy.h"
#include "Output/ContextReaderPort.h"

namespace zorvi {

ContextCapture::ContextCapture(Setup setup)
    : m_reader(std::move(setup.reader))
    , m_skipList(std::move(setup.skipList))
    , m_ownAppId(std::move(setup.ownAppId))
    , m_isEnabled(std::move(setup.isEnabled))
    , m_budget(std::chrono::duration_cast<std::chrono::steady_clock::duration>(setup.budget))
    , m_now(std::move(setup.now))
{ }

std::shared_ptr<PendingContext> ContextCapture::begin()
{
    if (!m_isEnabled || !m_isEnabled())
        return PendingContext::nothing();
    {
        std::lock_guard guard(m_lock);
        if (m_busy)
            return PendingContext::nothing();
        m_busy = true;
    }
    auto pending = PendingContext::started(m_now() + m_budget);
    m_queue.async([this, pending] { capture(pending); });
    return pending;
}

std::optional<TextContext> ContextCapture::read()
{
    return begin()->wait();
}

void ContextCapture::capture(const std::shared_ptr<PendingContext>& pending)
{
    // A reader that throws still ends the read (the queue reports the fault),
    // so that it cannot leave capture busy for the rest of the session.
    struct Finish {
        ContextCapture& capture;
        const std::shared_ptr<PendingContext>& pending;
        std::optional<TextContext> result {};
        ~Finish()
        {
            {
                std::lock_guard guard(capture.m_lock);
                capture.m_busy = false;
            }
            pending->finish(std::move(result));
        }
    } finish {*this, pending};
    if (m_reader)
        finish.result = ContextPolicy::read(m_reader->focusedField(), m_ownAppId, m_skipList);
}

} // namespace zorvi
