#pragma once

#include "Indicator/ViewChanges.h"

#include <string>
#include <variant>

namespace zorvi {

// What the View Changes window shows.
struct ViewChangesHidden {
    bool operator==(const ViewChangesHidden&) const = default;
};

// A rewrite or transform is running.
struct ViewChangesWorking {
    ViewChanges::Origin origin;
    bool operator==(const ViewChangesWorking&) const = default;
};

struct ViewChangesReady {
    ViewChanges changes;
    bool operator==(const ViewChangesReady&) const = default;
};

// The rewrite failed; the window repeats the instruction (empty when none was heard).
struct ViewChangesFailed {
    std::string instruction;
    bool operator==(const ViewChangesFailed&) const = default;
};

// Hidden comes first so that a default state shows nothing.
using ViewChangesState = std::variant<ViewChangesHidden, ViewChangesWorking, ViewChangesReady, ViewChangesFailed>;

} // namespace zorvi
