#pragma once

#include <cstdint>

namespace zorvi {

// The shade of one day of the heat map.
enum class HeatBand : int {
    zero = 0,
    low = 1,
    mid = 2,
    high = 3,
    top = 4,
};

// 750 words and more are top, 500 high, 250 mid, 1 low; none (or fewer) zero.
constexpr HeatBand heatBand(std::int64_t words)
{
    if (words >= 750)
        return HeatBand::top;
    if (words >= 500)
        return HeatBand::high;
    if (words >= 250)
        return HeatBand::mid;
    if (words >= 1)
        return HeatBand::low;
    return HeatBand::zero;
}

} // namespace zorvi
