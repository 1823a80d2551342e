#pragma once

namespace zorvi {

struct AppMetric;

// The metrics log.
class MetricsPort {
public:
    virtual ~MetricsPort() = default;

    // Appends the metric's line.
    virtual void record(const AppMetric& metric) = 0;
};

} // namespace zorvi
