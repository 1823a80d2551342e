#pragma once

#include "Support/TimerLimits.h"

#include <functional>
#include <map>
#include <utility>

namespace zorvi::test {

// Delayed work that runs only when the test moves time on.
class ManualTimers {
public:
    After after()
    {
        return [this](Seconds delay, std::function<void()> work) {
            m_jobs.emplace(std::pair(m_now + delay, m_next++), std::move(work));
        };
    }

    // Moves time on, running every job that falls due on the way, in order.
    void advance(Seconds span)
    {
        const Seconds until = m_now + span;
        while (!m_jobs.empty() && m_jobs.begin()->first.first <= until) {
            auto job = m_jobs.extract(m_jobs.begin());
            m_now = job.key().first;
            job.mapped()();
        }
        m_now = until;
    }

    std::size_t waiting() const { return m_jobs.size(); }
    // How far time has moved on since the start.
    Seconds elapsed() const { return m_now; }

private:
    Seconds m_now {0};
    long m_next {0};
    std::map<std::pair<Seconds, long>, std::function<void()>> m_jobs;
};

} // namespace zorvi::test
