#pragma once

#include "Ports/AppMetric.h"
#include "Ports/MetricsPort.h"

#include <vector>

namespace zorvi {

// A metrics log that keeps every record in order.
class InMemoryMetrics final : public MetricsPort {
public:
    void record(const AppMetric& metric) override { m_records.push_back(metric); }

    const std::vector<AppMetric>& records() const { return m_records; }

private:
    std::vector<AppMetric> m_records {};
};

} // namespace zorvi
