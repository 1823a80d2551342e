#pragma once

#include "Ports/MetricsPort.h"

#include <functional>
#include <memory>

namespace zorvi {

// A metrics log that tells after each line it appended: the home figures are
// counted again once a dictation was delivered.
class NotifyingMetrics final : public MetricsPort {
public:
    NotifyingMetrics(std::shared_ptr<MetricsPort> log, std::function<void()> recorded)
        : m_log(std::move(log))
        , m_recorded(std::move(recorded))
    { }

    void record(const AppMetric& metric) override
    {
        m_log->record(metric);
        if (m_recorded)
            m_recorded();
    }

private:
    std::shared_ptr<MetricsPort> m_log;
    std::function<void()> m_recorded;
};

} // namespace zorvi
