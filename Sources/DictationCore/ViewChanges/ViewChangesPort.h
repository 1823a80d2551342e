#pragma once

#include "ViewChanges/ViewChangesState.h"

namespace zorvi {

// Shows, updates or hides the View Changes window.
class ViewChangesPort {
public:
    virtual ~ViewChangesPort() = default;
    virtual void show(const ViewChangesState& state) = 0;
};

} // namespace zorvi
