/*
 * Hands out the stored delay, then doubles it: 4 leaves 8, and 8 stays 8.
 */
#include "Service/RetryBackoff.h"

#include <algorithm>

namespace zorvi {

Seconds RetryBackoff::next()
{
    const Seconds delay = m_delay;
    m_delay = std::min(delay * 2, longest);
    return delay;
}

} // namespace zorvi
