#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace zorvi {

// The X server stamps events with its milliseconds in 32 bits, which wrap
// after 49.7 days; this counts the wraps so that the stamps of one connection
// keep rising. One reader only (the tap's thread).
class X11ServerTime {
public:
    std::chrono::microseconds stamp(unsigned long serverTime);

private:
    std::optional<std::uint32_t> m_last {};
    std::int64_t m_wraps {0};
};

} // namespace zorvi
