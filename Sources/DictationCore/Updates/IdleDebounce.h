#pragma once

#include <optional>

namespace zorvi {

// Whether the application has been idle, without interruption, for at least
// `minimum` seconds, measured from the first idle observation; any busy one
// starts the measurement again. Times are seconds of system uptime.
struct IdleDebounce {
    double minimum {1.0};
    std::optional<double> since {};

    explicit IdleDebounce(double minimumSeconds)
        : minimum(minimumSeconds)
    { }

    bool update(bool isIdle, double now)
    {
        if (!isIdle) {
            since.reset();
            return false;
        }
        if (!since)
            since = now;
        return now - *since >= minimum;
    }

    bool operator==(const IdleDebounce&) const = default;
};

} // namespace zorvi
