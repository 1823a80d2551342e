#pragma once

#include <cstdint>
#include <vector>

namespace zorvi {

// How often one kind of notice was shown.
struct NoticeKindCounter {
    // Shows ever; never pruned.
    std::int64_t total {0};
    // Times of the recent shows, in seconds since 1970, in the order recorded.
    std::vector<double> shows {};

    bool operator==(const NoticeKindCounter&) const = default;
};

} // namespace zorvi
