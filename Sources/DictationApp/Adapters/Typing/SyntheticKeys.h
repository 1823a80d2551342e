#pragma once

#include "Shortcuts/Modifier.h"

#include <set>

namespace zorvi {

// The key strokes we send to other applications. Implementations release
// modifiers the user still holds first (Ctrl+V with Right Alt held would be
// Ctrl+Alt+V) and record every event they inject, so that our own key tap
// skips them. Each gives whether the events were sent.
class SyntheticKeys {
public:
    virtual ~SyntheticKeys() = default;

    virtual bool paste() = 0;
    virtual bool copy() = 0;
    virtual bool pressReturn(const std::set<Modifier>& modifiers) = 0;
};

} // namespace zorvi
