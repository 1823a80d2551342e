#pragma once

#include "Shortcuts/Modifier.h"

#include <set>

namespace zorvi {

// Synthetic key presses.
class KeyPresserPort {
public:
    virtual ~KeyPresserPort() = default;

    // One Return key press with those modifiers held.
    virtual void pressReturn(const std::set<Modifier>& modifiers) = 0;
};

} // namespace zorvi
