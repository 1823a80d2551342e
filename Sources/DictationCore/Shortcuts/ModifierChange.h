#pragma once

#include "Shortcuts/Modifier.h"

namespace zorvi {

// One modifier key going down or up.
struct ModifierChange {
    enum class Direction { up, down };

    Modifier modifier {Modifier::leftControl};
    Direction direction {Direction::down};

    bool operator==(const ModifierChange&) const = default;
};

} // namespace zorvi
