#pragma once

#include "Insights/FixKind.h"

#include <cstdint>

namespace zorvi {

// One correction counter of the insights page.
struct FixRow {
    FixKind kind {FixKind::wordsCorrected};
    std::int64_t count {0};

    bool operator==(const FixRow&) const = default;
};

} // namespace zorvi
