#pragma once

#include "Support/Clock.h"

#include <string>

namespace zorvi {

// The place of an entry in the history's order (newest first, equal dates by
// id descending), from which the following page starts.
struct HistoryCursor {
    TimePoint createdAt {};
    std::string id {};

    bool operator==(const HistoryCursor&) const = default;
};

} // namespace zorvi
