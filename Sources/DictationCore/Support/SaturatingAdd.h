#pragma once

#include <cstdint>
#include <limits>

namespace zorvi {

// Sums of counts read from files and the service: a damaged or hostile number
// stops the total at the end of the range instead of wrapping it around.
inline std::int64_t saturatingAdd(std::int64_t left, std::int64_t right)
{
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(left, right, &sum))
        return sum;
    return right > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

} // namespace zorvi
