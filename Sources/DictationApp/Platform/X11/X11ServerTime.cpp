#include "Platform/X11/X11ServerTime.h"

namespace zorvi {

std::chrono::microseconds X11ServerTime::stamp(unsigned long serverTime)
{
    const auto time = static_cast<std::uint32_t>(serverTime);
    // A step back by more than half the range is the counter wrapping; a
    // small one is an event stamped a little earlier than the one before.
    constexpr std::uint32_t half = 1U << 31;
    if (m_last && time<*m_last&& * m_last - time> half)
        ++m_wraps;
    else if (m_last && time > *m_last && time - *m_last > half && m_wraps > 0)
        --m_wraps;
    m_last = time;
    return std::chrono::milliseconds((m_wraps << 32) + time);
}

} // namespace zorvi
