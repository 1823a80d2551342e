#pragma once

#include "ResultChips/ResultChip.h"

#include <vector>

namespace zorvi {

// The chips offered after a dictation: those shown beside the indicator and
// those behind its "more" menu.
struct ResultChipRow {
    std::vector<ResultChip> chips;
    std::vector<ResultChip> more;

    // The chips followed by the rest.
    std::vector<ResultChip> menu() const
    {
        std::vector<ResultChip> all = chips;
        all.insert(all.end(), more.begin(), more.end());
        return all;
    }

    bool operator==(const ResultChipRow&) const = default;
};

} // namespace zorvi
