#pragma once

#include "Insights/InsightsKind.h"
#include "Insights/UseLevel.h"

namespace zorvi {

// One kind of application on the insights page.
struct KindRow {
    InsightsKind kind {InsightsKind::personal};
    // The kind's dictations times its weight.
    double weighted {0};
    UseLevel level {UseLevel::light};
    // The kind's words against the kind with most words, 0 to 1.
    double fraction {0};

    bool operator==(const KindRow&) const = default;
};

} // namespace zorvi
