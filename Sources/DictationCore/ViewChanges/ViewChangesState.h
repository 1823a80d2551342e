#pragma once

#include "ViewChanges/ViewChanges.h"

#include <string>
#include <variant>

namespace zorvi {

// What the View Changes window shows.
struct ViewChangesState {
    struct Hidden {
        bool operator==(const Hidden&) const = default;
    };

    // A rewrite or transform is running.
    struct Working {
        ViewChanges::Origin origin;
        bool operator==(const Working&) const = default;
    };

    struct Ready {
        ViewChanges changes;
        bool operator==(const Ready&) const = default;
    };

    // The rewrite failed; the window repeats the instruction (empty when none was heard).
    struct Failed {
        std::string instruction;
        bool operator==(const Failed&) const = default;
    };

    // Hidden comes first so that a default state shows nothing.
    std::variant<Hidden, Working, Ready, Failed> value;

    bool operator==(const ViewChangesState&) const = default;
};

} // namespace zorvi
