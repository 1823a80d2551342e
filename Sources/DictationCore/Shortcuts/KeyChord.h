#pragma once

#include "Shortcuts/Modifier.h"

#include <optional>
#include <set>

namespace zorvi {

// One shortcut binding: modifiers plus at most one key and one mouse button.
// A left-side modifier stands for either side, a right-side one for that side only.
struct KeyChord {
    std::set<Modifier> modifiers {};
    std::optional<int> keyCode {};
    std::optional<int> mouseButton {};

    bool operator==(const KeyChord&) const = default;
};

} // namespace zorvi
