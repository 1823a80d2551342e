#pragma once

#include "Support/Bytes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorvi {

// A recording that can be sent to the service again.
struct RetryTarget {
    // The history entry that the resend updates; absent when never stored.
    std::optional<std::string> entryId {};
    // The 16 kHz mono 16-bit chunks, in capture order.
    std::vector<Bytes> recording {};
    std::int64_t durationMs {0};

    bool operator==(const RetryTarget&) const = default;
};

} // namespace zorvi
