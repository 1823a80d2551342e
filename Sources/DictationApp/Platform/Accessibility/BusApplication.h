#pragma once

#include "Platform/Accessibility/AccessibleAddress.h"

#include <optional>
#include <sys/types.h>
#include <vector>

namespace zorvi {

// An application on the accessibility bus, as the registry lists it, with its
// process as the bus daemon names it: none where it did not say, or where the
// process it names is a proxy of the bus that the program (a sandboxed one)
// reaches it through.
struct BusApplication {
    AccessibleAddress address;
    std::optional<pid_t> pid {};

    // Every one the registry lists now: one round trip to the registry, then
    // one to the bus daemon for all their processes at once.
    static std::vector<BusApplication> listed();
};

} // namespace zorvi
