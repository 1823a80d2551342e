#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

namespace zorvi::bench {

// The nearest-rank percentile (`fraction` 0.5 for the median, 0.95 for p95)
// of a non-empty set of samples.
inline double percentile(std::vector<double> samples, double fraction)
{
    std::sort(samples.begin(), samples.end());
    const auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::min(rank == 0 ? 0 : rank - 1, samples.size() - 1)];
}

} // namespace zorvi::bench
