#pragma once

#include "Support/Clock.h"

namespace zorvi {

// Delays of consecutive retries: 0.5, 1, 2, 4, 8, 8, ... seconds. Both the
// dictation socket's reconnects and the built-in server's restarts wait so.
class RetryBackoff {
public:
    static constexpr Seconds first {0.5};
    static constexpr Seconds longest {8.0};

    // The delay to wait now; the one after it doubles, up to `longest`.
    Seconds next();
    Seconds peek() const { return m_delay; }
    void reset() { m_delay = first; }

private:
    Seconds m_delay {first};
};

} // namespace zorvi
