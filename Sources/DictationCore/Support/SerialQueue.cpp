/*
 * Runs closures one after another on a single worker thread. Callers add work under the mutex and
 * signal; the worker takes out the front item under the same lock but calls it with the lock
 * released, so work may queue more work. A stop request ends the loop only once nothing is
 * pending.
 */
#include "Support/SerialQueue.h"

#include <pthread.h>
#include <utility>

namespace zorvi {

// The worker may enter run() before this constructor returns, so the thread has to stay the last
// member declared: the mutex, the deque and the flag must exist by then.
SerialQueue::SerialQueue(std::string label, Diagnostics diagnostics)
    : m_label(std::move(label))
    , m_diagnostics(std::move(diagnostics))
    , m_worker([this] { run(); })
{ }

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_one();
    m_worker.join();
}

void SerialQueue::async(Work work)
{
    {
        std::lock_guard lock(m_mutex);
        m_pending.push_back(std::move(work));
    }
    m_wake.notify_one();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_worker.get_id();
}

// On the worker thread itself this would block forever, which is why sync() checks isCurrent()
// first.
void SerialQueue::waitFor(const Work& work)
{
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::exception_ptr failure;
    async([&] {
        try {
            work();
        } catch (...) {
            // Kept for the waiting caller: if it escaped to run(), `done` would stay false and the
            // wait would not end.
            failure = std::current_exception();
        }
        // Signal under the lock: the waiter owns these locals and may return
        // as soon as it sees `done`.
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
    if (failure)
        std::rethrow_exception(failure);
}

void SerialQueue::run()
{
    // Thread names are limited to 15 bytes; the end of a dotted label says the most.
    const std::string name = m_label.size() > 15 ? m_label.substr(m_label.size() - 15) : m_label;
    pthread_setname_np(pthread_self(), name.c_str());

    for (;;) {
        Work work;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_pending.empty(); });
            if (m_pending.empty())
                return;
            work = std::move(m_pending.front());
            m_pending.pop_front();
        }
        try {
            if (work)
                work();
        } catch (const std::exception& error) {
            m_diagnostics.fault("queue " + m_label + ": work threw: " + error.what());
        } catch (...) {
            m_diagnostics.fault("queue " + m_label + ": work threw");
        }
    }
}

} // namespace zorvi
